#!/usr/bin/env python3
# Writes src/console/charnames_table.cpp: the Unicode names of the characters an import is
# most likely to meet that code page 437 has no form for (Latin, Greek and Cyrillic letters,
# punctuation, currency and other symbols, box drawing, full-width forms, common emoji), so
# that a refused character is named. Run it again with a newer Python to take newer names:
#   python3 tools/charnames.py > src/console/charnames_table.cpp
import unicodedata

RANGES = [(0x80, 0x4FF), (0x1E00, 0x1EFF), (0x2000, 0x22FF), (0x2460, 0x27BF), (0x3000, 0x303F),
          (0xFB00, 0xFB4F), (0xFE00, 0xFE0F), (0xFE30, 0xFE4F), (0xFEFF, 0xFEFF),
          (0xFF00, 0xFFFF), (0x1F300, 0x1F6FF), (0x1F900, 0x1F9FF)]

print("// Made by tools/charnames.py from the Unicode %s character names; do not edit." %
      unicodedata.unidata_version)
print('#include "console/charnames.h"')
print()
print("const CharacterNameEntry kCharacterNames[] = {")
count = 0
for first, last in RANGES:
    for code in range(first, last + 1):
        name = unicodedata.name(chr(code), "")
        if name:
            print('    {0x%X, "%s"},' % (code, name))
            count += 1
print("};")
print("const int kCharacterNameCount = %d;" % count)
