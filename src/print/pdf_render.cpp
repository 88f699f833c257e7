// Sets the pages of a print job on paper of 8.5 inches across, 10 characters to the inch and
// 6 lines to the inch, as the printer would have printed them.
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "console/cp437.h"
#include "console/files.h"
#include "print/pdf.h"
#include "print/pdf_font.h"
#include "print/pdf_pages.h"

namespace {
constexpr double kPointsPerInch = 72;
constexpr double kPageWidth = 8.5 * kPointsPerInch;
constexpr double kColumnWidth = kPointsPerInch / 10;
constexpr double kLineHeight = kPointsPerInch / kLinesPerInch;
// Three columns of blank paper on the left; the 80 columns end 0.2 inch from the right edge.
constexpr double kLeftMargin = 3 * kColumnWidth;

cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// The font face and library, freed in the order FreeType and cairo need.
struct Typeface {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  cairo_font_face_t* cairoFace = nullptr;
  ~Typeface() {
    if (cairoFace) cairo_font_face_destroy(cairoFace);
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

bool LoadTypeface(Typeface& t, std::string& error) {
  std::string path = PdfFontPath();
  if (path.empty()) {
    error = "no monospaced font found (set QUILLON_PDF_FONT to a TrueType font file)";
    return false;
  }
  if (FT_Init_FreeType(&t.library) != 0) {
    error = "the font library cannot start";
    return false;
  }
  if (FT_New_Face(t.library, path.c_str(), 0, &t.face) != 0) {
    t.face = nullptr;
    error = path + ": not a font that can be read";
    return false;
  }
  if (!FT_IS_FIXED_WIDTH(t.face) || !FT_IS_SCALABLE(t.face)) {
    error = path + ": not a scalable monospaced font";
    return false;
  }
  t.cairoFace = cairo_ft_font_face_create_for_ft_face(t.face, 0);
  if (cairo_font_face_status(t.cairoFace) != CAIRO_STATUS_SUCCESS) {
    error = path + ": the font cannot be used for PDF output";
    return false;
  }
  return true;
}

// The font size at which one character is exactly one column wide.
double FontSizeForColumn(FT_Face face) {
  FT_UInt glyph = FT_Get_Char_Index(face, 'M');
  if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) != 0 || face->glyph->advance.x <= 0) {
    return kColumnWidth / 0.6;
  }
  return kColumnWidth * face->units_per_EM / static_cast<double>(face->glyph->advance.x);
}

// Each character is placed in its column; the PDF's text is read back from the glyphs, so a
// character the font lacked would read back as a replacement mark.
void DrawRow(cairo_t* cr, FT_Face face, const std::string& row, double baseline) {
  std::vector<cairo_glyph_t> glyphs;
  for (size_t col = 0; col < row.size(); ++col) {
    char32_t ch = Cp437ToUnicode(static_cast<unsigned char>(row[col]));
    glyphs.push_back({FT_Get_Char_Index(face, ch), kLeftMargin + col * kColumnWidth, baseline});
  }
  cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
}
}  // namespace

bool RenderPdf(const std::string& bytes, int formsLength, const std::string& path, std::string& error) {
  std::vector<PrintedPage> pages = InterpretPrinterBytes(bytes, formsLength);
  Typeface typeface;
  if (!LoadTypeface(typeface, error)) return false;

  // The sheet is as long as the forms the user set, or as the page length the printer was
  // told, whichever is longer, so that every line of a page is on its sheet.
  auto sheetHeight = [&](const PrintedPage& page) {
    int lines = std::max(page.lines, formsLength > 0 ? formsLength : kDefaultFormsLength);
    return lines * kLineHeight;
  };

  std::string pdf;
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(AppendToString, &pdf, kPageWidth, sheetHeight(pages[0]));
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Quillon");
  cairo_t* cr = cairo_create(surface);
  cairo_set_font_face(cr, typeface.cairoFace);
  double size = FontSizeForColumn(typeface.face);
  cairo_set_font_size(cr, size);
  cairo_set_source_rgb(cr, 0, 0, 0);
  // The baseline sits where the font's full height is centred on the line.
  double ascent = size * typeface.face->ascender / typeface.face->units_per_EM;
  double descent = -size * typeface.face->descender / typeface.face->units_per_EM;
  double baselineInLine = (kLineHeight - (ascent + descent)) / 2 + ascent;

  for (size_t p = 0; p < pages.size(); ++p) {
    if (p > 0) cairo_pdf_surface_set_size(surface, kPageWidth, sheetHeight(pages[p]));
    for (size_t r = 0; r < pages[p].rows.size(); ++r) {
      if (!pages[p].rows[r].empty()) {
        DrawRow(cr, typeface.face, pages[p].rows[r], r * kLineHeight + baselineInLine);
      }
    }
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    error = std::string("the PDF cannot be made: ") + cairo_status_to_string(status);
    return false;
  }
  std::string why;
  if (!WriteNamedFile(path, pdf, &why)) {
    error = path + ": " + why;
    return false;
  }
  return true;
}
