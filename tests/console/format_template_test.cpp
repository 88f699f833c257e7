// AppendFormatNumber and AppendNumberText lay out the common figures by integer arithmetic on
// the rounded units; every byte must be what their plain forms give, for every template the
// program has and for odd ones a damaged settings file or a typing slip could bring.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "console/format.h"

namespace {
// The program's own templates, then fields of every shape: no places before the point, many
// decimals, a field wider than any figure, "$$" at the start, commas and "*" (plain text to
// the layout), two fields (only the first is one), no field at all, a longer template than
// the quick layout takes.
const std::vector<std::string> kTemplates = {
    "$#####.##", "$######.##", "$#######.##", " $#####.##", "$#####.##  ", "######.##",
    "BALANCE DUE:$#####.##", " Unit Price: $$####.##", "       Cost: $$####.##",
    "Invoice Amount: $######.##", "  Amount Collected: $######.##", "Bal. Due $######.##",
    "    Sales Tax collected: $####.##", "##########.##", "###########.##", "###########.## *",
    "#", "##", "###", ".##", ".#", "#.", "##.", "#.#", "##.####", "#.#####", "#.######", "$$##",
    "$$.##", "$$#", "$$$###.##", "$###,###.##", "###,###.##", "**###.##", "**$##.##", "x.##",
    "a.b.##", "##.##.##", "#.##x#", "#.##$", "no field", "", "$", "$$", ".", "..##", "#..##",
    "################################.##", "#########################.###",
    std::string(90, '-') + "$###.##", std::string(100, '-') + "$#####.##",
    "$#####.##" + std::string(120, '='), std::string(200, '#') + ".##"};

// Values at the edges: halves of every place just on, above and below, around powers of ten
// and field widths, zeros of both signs, the largest and smallest doubles, infinities, NaN.
std::vector<double> EdgeValues() {
  std::vector<double> v = {0.0, -0.0, 0.5, -0.5, 0.05, 0.005, 0.0005, 0.00005, 1.005, 2.675,
                           -2.675, 999.995, 99999.995, 999999.995, 9999999.995, 4.35, 8.345,
                           0.1 + 0.2, 1.0 / 3, -1.0 / 3, 1e-300, 5e-324, -5e-324,
                           std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN(), 9.95f, 1e15, 1e16, 1e22,
                           4294967295.0, 4294967296.0, 42949672.95, 42949672.96};
  for (int p = -6; p <= 12; ++p) {
    const double t = std::pow(10.0, p);
    for (double x : {t, t - t / 1e3, t * 9.99999, t * 0.999999999, t * 0.5, t * 1.5})
      for (double y : {x, std::nextafter(x, 0), std::nextafter(x, 1e300)}) {
        v.push_back(y);
        v.push_back(-y);
      }
  }
  for (int places = 0; places <= 6; ++places)
    for (long long n : {0LL, 1LL, 2LL, 9LL, 12345LL, 99999999LL, 999999999LL, 9999999999LL}) {
      const double half = (static_cast<double>(n) + 0.5) / std::pow(10.0, places);
      for (double y : {half, std::nextafter(half, 0), std::nextafter(half, 1e300)}) {
        v.push_back(y);
        v.push_back(-y);
      }
    }
  return v;
}

// Random figures of every size and the cent amounts and their sums the reports print.
std::vector<double> RandomValues(size_t count) {
  std::mt19937_64 rng(1930);
  std::uniform_real_distribution<double> mag(-8, 16);
  std::uniform_int_distribution<long long> cents(-20000000000LL, 20000000000LL);
  std::vector<double> v;
  v.reserve(count);
  for (size_t n = 0; n < count; ++n) {
    switch (n % 5) {
      case 0: v.push_back(std::pow(10.0, mag(rng)) * (n % 10 ? 1 : -1)); break;
      case 1: v.push_back(static_cast<double>(cents(rng)) / 100); break;
      case 2: v.push_back((static_cast<double>(cents(rng) % 100000000) + 0.5) / 1000); break;
      case 3: v.push_back(static_cast<double>(static_cast<float>(cents(rng) % 10000000) / 100)); break;
      default: {
        double sum = 0;
        for (int k = 0; k < 6; ++k) sum += static_cast<double>(cents(rng) % 10000000) / 100;
        v.push_back(sum);
      }
    }
  }
  return v;
}

std::string Quick(const std::string& tmpl, double x) {
  std::string out = "line:";  // added to what the line already holds
  AppendFormatNumber(out, tmpl, x);
  return out;
}
std::string Plain(const std::string& tmpl, double x) {
  std::string out = "line:";
  AppendFormatNumberReference(out, tmpl, x);
  return out;
}
}  // namespace

TEST(FigureLayout, EveryTemplateOverTheEdgeValues) {
  for (const std::string& t : kTemplates)
    for (double x : EdgeValues()) ASSERT_EQ(Quick(t, x), Plain(t, x)) << "[" << t << "] " << x;
}

TEST(FigureLayout, EveryTemplateOverRandomValues) {
  const std::vector<double> values = RandomValues(40000);
  for (const std::string& t : kTemplates)
    for (double x : values) ASSERT_EQ(Quick(t, x), Plain(t, x)) << "[" << t << "] " << x;
}

// Every cent from -100.00 to 100.00 and its half cent, with their neighbours, in the two-place
// templates: each rounding of a half must fall as the plain form lets it.
TEST(FigureLayout, EveryCentAndHalfCent) {
  for (long long c = -20000; c <= 20000; ++c) {
    const double x = static_cast<double>(c) / 200;
    for (double y : {x, std::nextafter(x, -1e300), std::nextafter(x, 1e300)})
      for (const char* t : {"$#####.##", " Unit Price: $$####.##", ".##", "#.#"})
        ASSERT_EQ(Quick(t, y), Plain(t, y)) << "[" << t << "] " << y;
  }
}

// The known texts, so that a fault shared by both forms shows too.
TEST(FigureLayout, KnownLines) {
  const struct {
    const char* tmpl;
    double value;
    const char* text;
  } cases[] = {{"$#####.##", 1234.5, "$ 1234.50"},     {"$#####.##", -12.345, "$  -12.35"},
               {"$#####.##", 123456.78, "$%123456.78"}, {"$$####.##", 12.5, "   $12.50"},
               {"$$####.##", -0.004, "    $0.00"},     {".##", 0.5, ".50"},
               {".##", 3.25, "%3.25"},                  {"#.#", -0.05, "%-0.1"},
               {"## *", 7, " 7 *"},                     {"$###,###.##", 5, "$  5,###.##"},
               {"$#####.##", -0.0, "$    0.00"},        {"###", 2.5, "  3"}};
  for (const auto& k : cases) {
    std::string out;
    AppendFormatNumber(out, k.tmpl, k.value);
    EXPECT_EQ(out, k.text) << k.tmpl << " " << k.value;
    EXPECT_EQ(FormatNumber(k.tmpl, k.value), k.text) << k.tmpl << " " << k.value;
  }
}

TEST(FigureLayout, NumberTextOfWholeAndOtherNumbers) {
  std::vector<double> values = EdgeValues();
  for (double x : RandomValues(20000)) values.push_back(x);
  std::mt19937_64 rng(16);
  for (int n = 0; n < 20000; ++n) values.push_back(static_cast<double>(rng() >> (n % 64)));
  for (double x : {999999999999999.0, 1e15 - 0.5, 1e15, 9007199254740993.0, -32768.0, 32767.0})
    values.push_back(x);
  for (double x : values) {
    std::string quick = "n=", plain = "n=";
    AppendNumberText(quick, x);
    AppendNumberTextReference(plain, x);
    ASSERT_EQ(quick, plain) << x;
    ASSERT_EQ(NumberText(x), plain.substr(2)) << x;
  }
  // Whole counts as the lists print them: the same text by either overload.
  for (int32_t n : {0, 1, -1, 9, 10, -32768, 32767, 2147483647, -2147483647 - 1, 100003}) {
    std::string whole, viaDouble;
    AppendNumberText(whole, n);
    AppendNumberTextReference(viaDouble, static_cast<double>(n));
    EXPECT_EQ(whole, viaDouble) << n;
    EXPECT_EQ(whole, NumberText(n)) << n;
  }
  std::string small;
  AppendNumberText(small, static_cast<int16_t>(-3));
  EXPECT_EQ(small, "-3");
}

namespace {
// The line of a template read once, and the figure put over its bytes where it fits; the
// bytes beside those the template takes are left as they were.
std::string Held(const NumberTemplate& tmpl, double x) {
  std::string out = "line:";
  AppendFormatNumber(out, tmpl, x);
  return out;
}
bool Put(const NumberTemplate& tmpl, double x, std::string& figure) {
  std::string room(tmpl.text.size() + 16, '@');
  const bool put = PutFittingFigure(room.data() + 8, tmpl, x);
  EXPECT_EQ(room.substr(0, 8), "@@@@@@@@") << "[" << tmpl.text << "] " << x;
  EXPECT_EQ(room.substr(room.size() - 8), "@@@@@@@@") << "[" << tmpl.text << "] " << x;
  figure = room.substr(8, tmpl.text.size());
  return put;
}
}  // namespace

TEST(FigureLayout, TemplatesReadOnceGiveThePlainBytes) {
  std::vector<double> values = EdgeValues();
  for (double x : RandomValues(20000)) values.push_back(x);
  for (const std::string& t : kTemplates) {
    const NumberTemplate held(t);
    EXPECT_EQ(held.text, t);
    for (double x : values) {
      const std::string plain = Plain(t, x);
      ASSERT_EQ(Held(held, x), plain) << "[" << t << "] " << x;
      std::string figure;
      if (Put(held, x, figure)) {
        ASSERT_EQ("line:" + figure, plain) << "[" << t << "] " << x;
      }
    }
  }
}

// Where the figure is put over the template's bytes and where it is left to the caller: a
// figure that fits is always put (the lists rely on it for speed, not for bytes), a wider one,
// an infinity or a near half never.
TEST(FigureLayout, FittingFiguresArePutOverTheTemplate) {
  const struct {
    const char* tmpl;
    double value;
    bool put;
    const char* text;  // when put
  } cases[] = {{" $#####.##", 12.5, true, " $   12.50"},
               {" $#####.##", -12.346, true, " $  -12.35"},
               {"$#######.##", 9999999.99, true, "$9999999.99"},
               {"$#######.##", 99999999.99, false, ""},
               {"$$####.##", 12.5, true, "   $12.50"},
               {".##", 0.5, true, ".50"},
               {".##", 3.25, false, ""},
               {"no field", 7, true, "no field"},
               {"$#####.##", 2.125, false, ""},    // a half, left to the full rounding
               {" $#####.##", -12.345, false, ""},  // just above a half: the same
               {"$#####.##", std::numeric_limits<double>::infinity(), false, ""},
               {"$#####.##", std::numeric_limits<double>::quiet_NaN(), false, ""}};
  for (const auto& k : cases) {
    std::string figure;
    const bool put = Put(NumberTemplate(k.tmpl), k.value, figure);
    EXPECT_EQ(put, k.put) << k.tmpl << " " << k.value;
    if (put && k.put) {
      EXPECT_EQ(figure, k.text) << k.tmpl << " " << k.value;
    }
  }
}

TEST(FigureLayout, WholeNumberTextPutFromAPlace) {
  std::vector<int32_t> values = {0,      1,       -1,       9,          10,          -10,
                                 99,     100,     -32768,   32767,      99999,       100000,
                                 999999999, 1000000000, 2147483647, -2147483647 - 1, -1000000000};
  std::mt19937 rng(11);
  for (int n = 0; n < 20000; ++n) values.push_back(static_cast<int32_t>(rng()) >> (n % 32));
  for (int32_t n : values) {
    std::string text;
    AppendNumberText(text, n);
    char room[16];
    std::memset(room, '@', sizeof room);
    char* end = PutNumberText(room, n);
    ASSERT_EQ(std::string(room, end), text) << n;
    ASSERT_EQ(room[end - room], '@') << n;
  }
}
