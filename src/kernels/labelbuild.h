// The label builder: mailing labels put together from fixed-width records, each label the
// record's label fields in order, trimmed of blanks on both sides and with a-z upper-cased
// (nothing else changed), one line each with CR LF, empty fields left out, then empty lines up
// to six. A plain function and its SIMD twin (kernels/simd.h), which build the same bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

constexpr int kLabelLines = 6;
// The SIMD twin writes a field 32 bytes at a time: up to this many bytes past the end of the
// labels built may be written over.
constexpr size_t kLabelSpill = 32;

// Where a built label lies in the labels' text.
struct LabelPlace {
  uint32_t start = 0;  // its first byte in the text
  uint16_t size = 0;   // its bytes, line ends included (0: no label built)
  std::array<uint8_t, kLabelLines> lengths{};  // each line's length, without its CR LF
  uint32_t digest = 0;  // the digest of its lines (below): labels whose digests differ differ
};

// The digest of a label: each line with text zero-padded to 32 bytes and taken as four 64-bit
// words; word k of every line goes into word k of the sum, and the four are then mixed into 32
// bits. Labels with the same lines have the same digest; labels that differ almost always
// differ in it too.
struct LabelDigestSum {
  uint64_t word[4] = {0, 0, 0, 0};
};
void AddToLabelDigest(LabelDigestSum& sum, std::string_view line);
uint32_t LabelDigestValue(const LabelDigestSum& sum);

// The fields of a record a label is made of, in their order (at most five: the last line of a
// label is always empty), and how the SIMD twin loads them.
struct LabelShape {
  struct Field {
    uint16_t at = 0, width = 0;
    uint16_t loadAt = 0;  // where its 32 bytes are loaded from (see MakeLabelShape)
  };
  int recordBytes = 0;
  int fieldCount = 0;
  std::array<Field, kLabelLines - 1> fields{};
  bool simdLoads = false;  // every field can be loaded whole as the SIMD twin loads it
};
// A field's 32 bytes are loaded from its start or, where 32 bytes from there would reach into
// a 64-byte cache line that holds nothing of the field, 32 bytes back from the end of the
// field's last line (the field then lies that much into the load), so that a label costs the
// walk no more cache lines than its fields lie in.
LabelShape MakeLabelShape(int recordBytes, const int* at, const int* width, int count);

// Builds the labels of the marked records among records first..last, which lie one after
// another from `records` (recordBytes each), into `text` from textSize on: at most `left` of
// them, which counts them down. Record r is marked when 1 <= r <= lastMarkable and marks[r] is
// not 0; its label's place goes to places[r]. The text must have room for `left` labels of
// the fields at full width and kLabelSpill bytes more.
struct LabelBatch {
  const char* records = nullptr;
  int first = 0, last = -1;
  const int16_t* marks = nullptr;
  int lastMarkable = 0;
  LabelPlace* places = nullptr;
  char* text = nullptr;
  size_t textSize = 0;
  size_t left = 0;
};
void BuildLabels(const LabelShape& shape, LabelBatch& run);
// The plain function, a byte at a time.
void BuildLabelsPlain(const LabelShape& shape, LabelBatch& run);
// One label of a record's bytes (which may be given short: the fields are cut off where the
// bytes end) at out, a byte at a time; returns the label's end.
char* BuildLabelPlain(const LabelShape& shape, std::string_view record, LabelPlace& place,
                      char* out);
