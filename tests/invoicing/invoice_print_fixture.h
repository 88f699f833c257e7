// A small invoice to print: invoice 100003 of record 12, three B12 widgets at 10.00 taxed at
// .06, with the customer's fields, a company header and the built-in labels.
#pragma once
#include <string>
#include <vector>

#include "console/format.h"
#include "console/settings.h"
#include "customers/store/record.h"
#include "invoicing/store/invoice.h"
#include "invoicing/store/totals.h"

struct InvoicePrintFixture {
  Invoice inv;
  CustomerRecord rec = BlankRecord();
  int recordNumber = 12;
  Settings settings;

  InvoicePrintFixture() {
    settings.labels = BuiltInFieldLabels();
    settings.companyHeader = {"ACME REPAIR AND SUPPLY", "12 Main Street", "Springfield, IL 62701",
                              "(217) 555-0142"};
    SetRecord(2, "A-1001");
    SetRecord(3, "Smith, John");
    SetRecord(4, "  Smith Tools  ");
    SetRecord(5, "40 Elm St");
    SetRecord(6, "Springfield, IL 62702");
    SetRecord(8, "Repair");
    SetRecord(9, "Shop");
    SetRecord(10, "Bosch drill");
    SetRecord(11, "PO 4471");
    SetRecord(12, "Chuck slips");
    SetRecord(13, "30.00");
    SetRecord(20, ".06");
    inv.number = 100003;
    inv.numberText = "100003";
    inv.recordText = "12";
    for (int k = 1; k <= kHeaderFields; ++k) SetHeader(k, "");
    SetHeader(1, "12-20-26");
    SetHeader(2, "John Smith");
    SetHeader(3, "Smith Tools");
    SetHeader(4, "40 Elm St");
    SetHeader(5, "Springfield, IL 62702");
    SetHeader(17, "Chuck replaced.");
    SetItems(1);
  }

  void SetRecord(int n, const std::string& text) {
    Field(rec, n) = PadRight(UpperCase(text), static_cast<size_t>(FieldWidth(n)));
  }
  // Header fields as a read invoice holds them: blank-padded to their widths.
  void SetHeader(int k, const std::string& text) {
    inv.header[static_cast<size_t>(k - 1)] = PadRight(text, static_cast<size_t>(HeaderFieldWidth(k)));
  }
  // n code items: the first three B12 widgets at 10.00, the others one P<i> part at 1.25 each.
  void SetItems(int n) {
    for (int i = 0; i < n; ++i) {
      inv.items[static_cast<size_t>(i)] =
          i == 0 ? CodeItem{"3", "B12", "WIDGET", "10.00"}
                 : CodeItem{"1", "P" + std::to_string(i + 1), "part " + std::to_string(i + 1), "1.25"};
    }
    inv.itemCount = static_cast<int16_t>(n);
    inv.itemCountText = std::to_string(n);
    Compute();
  }
  void Compute() { ComputeInvoiceTotals(inv, Field(rec, 20)); }
};
