// The values of a quoted-value text as views into its bytes, for a reader that goes through a
// whole file once and copies out only what it keeps: the same values, in the same order, as
// ParseQuotedValues gives, without a string for each.
#pragma once
#include <string_view>
#include <vector>

// Every value of the bytes in order into values (cleared first); the views point into bytes,
// which must outlive them. A 127 in a value stands for a double quote, as in the files.
void QuotedValueViews(std::string_view bytes, std::vector<std::string_view>& values);
