# PDF output: cairo draws the pages, FreeType reads the monospaced font they are set in.
find_package(PkgConfig REQUIRED)
pkg_check_modules(PDF_OUTPUT REQUIRED IMPORTED_TARGET cairo-pdf cairo-ft freetype2)
# The font of the printed pages; QUILLON_PDF_FONT overrides it when the program runs, and the
# program searches the usual font folders when this one is gone.
find_file(QUILLON_PDF_FONT_FILE DejaVuSansMono.ttf
  PATHS /usr/share/fonts/truetype/dejavu /usr/share/fonts/dejavu /usr/share/fonts/TTF
        /usr/share/fonts/truetype /usr/local/share/fonts
  NO_DEFAULT_PATH)
if(NOT QUILLON_PDF_FONT_FILE)
  message(WARNING "DejaVu Sans Mono not found (Debian fonts-dejavu-core): PDF output will look "
                  "for it when it runs, or use QUILLON_PDF_FONT")
  set(QUILLON_PDF_FONT_FILE "")
endif()
