// The save dialogs' starting folder: the last one used while it exists, then
// the documents folder, then home.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/fixtures/temp_directory.h"
#include "viewer/report/savefolder.h"

namespace atacor {
namespace {

TEST(SaveFolder, LastUsedThenDocumentsThenHome) {
  fixtures::TempDirectory dir;
  const std::string documents = dir.MakeDirectory("Documentos"), home = dir.path();
  const std::string elsewhere = dir.MakeDirectory("informes/2024");
  SaveFolder folder;
  EXPECT_EQ(folder.Start(documents, home), documents) << "nothing saved yet";
  EXPECT_EQ(folder.Start(dir.File("sin-documentos"), home), home) << "no documents folder";
  EXPECT_EQ(folder.Start("", ""), "");
  folder.Remember(elsewhere + "/informe.rtf");
  EXPECT_EQ(folder.Start(documents, home), elsewhere);
  std::filesystem::remove_all(elsewhere);
  EXPECT_EQ(folder.Start(documents, home), documents) << "the last folder went away";
  folder.Remember("informe.pdf");  // a bare name says nothing of its folder
  EXPECT_EQ(folder.Last(), elsewhere);
}

}  // namespace
}  // namespace atacor
