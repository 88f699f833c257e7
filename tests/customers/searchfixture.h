// The small customer base the search, sort and label tests share: four records, the last one
// vacant, with invoices in their slots.
//   1 SMITH, JOHN  / SUNRISE TOOLS  05-12-95  SPRINGFIELD  slots A 106.00 paid, B 53.00 open
//   2 JONES, MARY  / (no company)   06-03-96  CHICAGO      slot A 212.00, 12.00 open
//   3 SMALL, ADAM  / SMALL BAKERY   05-20-96  CHICAGO      slot A 0.00 with a 10.00 credit,
//                                                          slot B 31.80, 10.60 open
//   4 vacant
#pragma once
#include <string>
#include <vector>

#include "customers/store/record.h"

inline CustomerRecord FixtureCustomer(int n) {
  CustomerRecord rec;
  auto slot = [&rec](int s, const char* number, const char* date, const char* total,
                     const char* balance, const char* tax) {
    Field(rec, 20 + 4 * s - 3) = number;
    Field(rec, 20 + 4 * s - 2) = date;
    Field(rec, 20 + 4 * s - 1) = total;
    Field(rec, 20 + 4 * s) = balance;
    Field(rec, 36 + s) = tax;
  };
  switch (n) {
    case 1:
      Field(rec, 1) = "05-12-95";
      Field(rec, 2) = "32001";
      Field(rec, 3) = "Smith, John";
      Field(rec, 4) = "Sunrise Tools";
      Field(rec, 5) = "12 Elm St";
      Field(rec, 6) = "Springfield, IL 62701";
      Field(rec, 7) = "217-555-0101";
      Field(rec, 18) = "Pays cash";
      Field(rec, 20) = "0.06";
      slot(1, "100001", "05-12-95", "106.00", "0.00", "6.00");
      slot(2, "100002", "06-01-95", "53.00", "53.00", "3.00");
      break;
    case 2:
      Field(rec, 1) = "06-03-96";
      Field(rec, 2) = "32002";
      Field(rec, 3) = "Jones, Mary";
      Field(rec, 5) = "400 Lake Shore Dr";
      Field(rec, 6) = "Chicago, IL 60611";
      Field(rec, 20) = "0.06";
      slot(1, "100003", "06-03-96", "212.00", "12.00", "12.00");
      break;
    case 3:
      Field(rec, 1) = "05-20-96";
      Field(rec, 2) = "32003";
      Field(rec, 3) = "Small, Adam";
      Field(rec, 4) = "Small Bakery";
      Field(rec, 5) = "9 Main St";
      Field(rec, 6) = "Chicago, IL 60602";
      Field(rec, 20) = "0.06";
      slot(1, "100004", "05-20-96", "0.00", "-10.00", "0.00");
      slot(2, "100005", "05-21-96", "31.80", "10.60", "1.80");
      break;
    default:
      Field(rec, 2) = "~";
      Field(rec, 3) = "~";
      break;
  }
  return rec;
}

inline std::string FixtureRecordFile() {
  std::string file;
  for (int n = 1; n <= 4; ++n) file += PackRecord(FixtureCustomer(n));
  return file;
}
