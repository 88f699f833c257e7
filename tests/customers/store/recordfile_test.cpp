#include "customers/store/recordfile.h"

#include <gtest/gtest.h>

#include "customers/store/recordscan.h"
#include "support/harness.h"

// The image gives every record exactly as reading it alone does: the whole records as stored,
// blanks with inFile false beyond them and for record 0, a cut-off record included.
TEST(RecordFileImage, RecordsAsReadOneByOne) {
  TempFolder folder;
  std::string file;
  for (int n = 1; n <= 3; ++n) {
    CustomerRecord rec = BlankRecord();
    Field(rec, 2) = std::to_string(1000 + n);
    Field(rec, 3) = "name " + std::to_string(n);
    file += PackRecord(rec);
  }
  file += std::string(100, 'x');  // a record cut short at the end
  folder.Write(kRecordFile, file);
  RecordFileImage image;
  std::string error;
  ASSERT_TRUE(ReadRecordFileImage(image, error)) << error;
  EXPECT_EQ(image.records, 3);
  for (int n = 0; n <= 5; ++n) {
    std::string one, why;
    bool inFileOne = false, inFile = false;
    ASSERT_TRUE(ReadRecordBytes(n, one, inFileOne, why)) << n;
    EXPECT_EQ(std::string(RecordBytesOfImage(image, n, inFile)), one) << n;
    EXPECT_EQ(inFile, inFileOne) << n;
  }
}

TEST(RecordFileImage, AMissingFileIsEmptyAndAFolderInItsPlaceIsAnError) {
  TempFolder folder;
  RecordFileImage image;
  std::string error;
  ASSERT_TRUE(ReadRecordFileImage(image, error));
  EXPECT_EQ(image.records, 0);
  bool inFile = true;
  EXPECT_EQ(RecordBytesOfImage(image, 1, inFile), std::string(kRecordBytes, ' '));
  EXPECT_FALSE(inFile);
  std::filesystem::create_directory(folder.path() / kRecordFile);
  EXPECT_FALSE(ReadRecordFileImage(image, error));
  EXPECT_NE(error.find(kRecordFile), std::string::npos) << error;
}
