// The name index: one 8-byte entry per record number, so that look-ups by name or account
// number read from disk only the records whose key or account number matches. Entries name
// the record they describe and may stand in any order (the sorts reorder positions 1..top).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "customers/store/record.h"

constexpr int kIndexEntryBytes = 8;

struct IndexEntry {
  int16_t record = 0;                // the record described; 0 while never set
  std::array<char, 2> key{'~', ' '};  // first letter of NAME, first letter of COMPANY NAME
  float account = 0;                 // numeric value of ACCOUNT #, in single precision
};

// Positions 1..record capacity; element 0 is never used. Only positions 1..top are in use,
// the others keep the vacant key.
using NameIndex = std::vector<IndexEntry>;

// The key of an entry as a two-character text.
std::string KeyText(const IndexEntry& e);
// True when the key marks a vacant record (its first character is "~").
bool IsVacantKey(const IndexEntry& e);

// The account number of an ACCOUNT # text as the index holds it: its numeric value in single
// precision (0 for a text without a number).
float AccountValue(const std::string& text);

// The entry of record n for the record's fields: key from the first characters of NAME and
// COMPANY NAME (a blank for an empty field, upper-cased as the record reads back from disk),
// account number the value of ACCOUNT # held as a single.
IndexEntry EntryForRecord(int16_t n, const CustomerRecord& rec);
// The same from the record's 768 bytes as stored (bytes missing at the end count as blanks).
IndexEntry EntryForRecordBytes(int16_t n, const std::string& bytes);

// The 8 bytes of an entry: record number (16-bit little-endian), the two key characters, the
// account number (IEEE single little-endian).
std::string PackIndexEntry(const IndexEntry& e);
// Unpacks 8 bytes at p.
IndexEntry UnpackIndexEntry(const char* p);
// The bytes of positions 1..count, in position order.
std::string PackIndexEntries(const NameIndex& index, int count);
// Unpacks the whole entries of the bytes into positions 1, 2, ... (at most positions that
// exist); returns the number of entries taken. A trailing partial entry is left out.
int UnpackIndexEntries(NameIndex& index, const std::string& bytes);
// Reads up to `count` entries from the start of the file into positions 1, 2, ... (at most
// positions that exist) as UnpackIndexEntries takes them from its bytes: straight into their
// places where the entries in memory are their stored bytes. Returns the number of whole
// entries taken, 0 when the file cannot be read; the positions past them may have been
// written over and are the caller's to set.
int ReadIndexEntries(const std::string& path, NameIndex& index, int count);
// Sorts positions 1..top of the index in place with the system's one sort, on keyBytes bytes
// of the stored entry from keyOffset on (2: the key; 4: the key and two bytes of the account),
// exactly as the stored bytes would sort.
void SortIndexEntries(NameIndex& index, int top, int keyOffset, int keyBytes);
