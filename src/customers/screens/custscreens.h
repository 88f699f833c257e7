// State the customer screens keep between one screen and the next: the record screen's modes
// and flags and the look-up's search.
#pragma once
#include <string>

// The record screen's entry modes: a new record, the record in hand edited, or the headings
// only and then a new record.
enum class RecordEntryMode { kNewRecord, kEditRecord, kHeadingsOnly };
// The heading styles: the record screen's field-end markers, none, the invoice header screen.
enum class HeadingStyle { kRecordHeadings, kNoHeadingMarkers, kInvoiceHeaderHeadings };

struct CustomerScreens {
  // The record screen.
  RecordEntryMode entryMode = RecordEntryMode::kNewRecord;
  HeadingStyle headingStyle = HeadingStyle::kNoHeadingMarkers;
  bool skipAccountCheck = false;  // set by the record display, cleared by the main menu

  // The look-up.
  std::string banner;             // the look-up banner text set by the main menu
  std::string searchText;         // the last text typed at the prompt
  int scanPosition = 0;           // index entry below which the next index search goes on
  int lastLookedUp = 0;           // record shown by the last look-up (0: none)
  bool fromIndexSearch = false;   // the record shown was found by an index search
  bool beyondTop = false;         // a typed record number lay above the top record number
  bool cloned = false;            // the next edit skips the security code
  std::string pendingAccount;     // duplicate account number handed over by the record screen;
                                  // emptied each time the main menu is shown
};
