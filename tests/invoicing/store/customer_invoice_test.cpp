/*
 * Checks how a customer invoice reads its payment terms and lays out its lines. The terms are
 * parsed from text to a number of days, and the laid-out lines are measured with nearly all texts
 * filled to excess.
 */
#include "invoicing/store/customer_invoice.h"

#include <gtest/gtest.h>

// The word may be in either case with blanks around it, but nothing else may stand beside the
// number. -1 means no net terms, which keeps "Net 0" apart as a real 0.
TEST(NetTermsDays, OnlyTheNetForm) {
  struct Case {
    const char* terms;
    int days;
  } cases[] = {
      {"Net 30", 30}, {"NET 15", 15}, {"  net  10 ", 10}, {"Net30", 30}, {"Net 0", 0},
      {"Net", -1},    {"Net 30 days", -1}, {"2% 10 Net 30", -1}, {"Due on receipt", -1},
      {"", -1},       {"Net -5", -1},  {"Net 99999", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(NetTermsDays(c.terms), c.days) << c.terms;
}

// Every line fits the 80 columns of the page, whatever the fields hold.
TEST(CustomerInvoiceLines, NoLineIsWiderThanThePage) {
  Invoice inv;
  inv.numberText = "100001";
  for (int k = 1; k <= kHeaderFields; ++k) inv.header[static_cast<size_t>(k - 1)] = std::string(60, 'H');
  // Replaces the 60 letters with digits, since this field holds the other charges, an amount.
  inv.header[5] = "12345678";
  inv.itemCount = 1;
  inv.items[0] = {"12345", std::string(20, 'I'), std::string(40, 'D'), "99999999"};
  inv.transactionCount = 1;
  inv.transactions[0] = {"P", "1", "010227", std::string(90, 'M')};
  CustomerRecord rec = BlankRecord();
  for (int f = 1; f <= 20; ++f) Field(rec, f) = std::string(static_cast<size_t>(FieldWidth(f)), 'R');
  CustomerInvoiceParts parts;
  parts.companyHeader = {std::string(100, 'C')};
  parts.closingRemark = std::string(100, 'X');
  parts.terms = std::string(100, 'T');
  parts.dueDate = "01-19-27";
  for (const std::string& line : CustomerInvoiceLines(inv, rec, parts))
    EXPECT_LE(line.size(), 80u) << line;
}
