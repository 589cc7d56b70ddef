// Window tests of the background window: picture, title and subtitle as
// painted, and the dialog brought back to the front.
#include "installer/forms/fondo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include "installer/forms/ppal_install.h"
#include "tests/installer/install_tree.h"

namespace atacor {
namespace {

bool Near(const QColor& a, const QColor& b, int tolerance = 40) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

// Pixels of the painted window inside a rectangle that are close to colour.
int CountNear(const QImage& image, const QRect& area, const QColor& colour) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (Near(image.pixelColor(x, y), colour)) ++count;
    }
  }
  return count;
}

class Background : public testing::InstallTree {
 protected:
  QImage Paint(const InstallSettings& settings) {
    TFormFondo fondo(settings, nullptr);
    fondo.setWindowState(Qt::WindowNoState);
    fondo.resize(800, 600);
    fondo.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&fondo));
    return fondo.ImageFondo->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  InstallSettings Titled(const std::string& picture) {
    InstallSettings s;
    s.backImage = picture;
    s.backTitle = "Atacor";
    s.backSubtitle = "Instalaci\xF3n";
    return s;
  }
};

TEST_F(Background, DrawsTitleAndSubtitleWithoutAPicture) {
  for (const std::string& picture : {std::string(), std::string("missing.png"), std::string("broken.png")}) {
    Write("medium/broken.png", "\x89PNG not a picture");
    QImage image = Paint(Titled(picture));
    ASSERT_EQ(image.size(), QSize(800, 600));
    const QColor window = QApplication::palette().color(QPalette::Window);
    EXPECT_TRUE(Near(image.pixelColor(400, 300), window, 2)) << picture;
    // Title: its box starts at (40, 20); the text in the font colour is on it.
    EXPECT_TRUE(Near(image.pixelColor(41, 21), TFormFondo::TitleBrush(), 2)) << picture;
    EXPECT_FALSE(Near(image.pixelColor(39, 21), TFormFondo::TitleBrush(), 2));
    EXPECT_GT(CountNear(image, QRect(40, 20, 120, 30), TFormFondo::FontColour()), 20);
    // Subtitle at 40 pixels above the bottom.
    EXPECT_TRUE(Near(image.pixelColor(41, 561), TFormFondo::SubtitleBrush(), 2)) << picture;
    EXPECT_GT(CountNear(image, QRect(40, 560, 150, 22), TFormFondo::FontColour()), 20);
    EXPECT_EQ(CountNear(image, QRect(300, 100, 400, 400), TFormFondo::FontColour()), 0);
  }
}

TEST_F(Background, StretchesThePictureOverTheWindow) {
  QImage picture(4, 2, QImage::Format_RGB32);
  picture.fill(QColor(0, 0, 200));
  for (int y = 0; y < 2; ++y) {
    picture.setPixelColor(2, y, QColor(200, 0, 0));
    picture.setPixelColor(3, y, QColor(200, 0, 0));
  }
  ASSERT_TRUE(picture.save(QString::fromStdString(At("medium/FONDO.BMP"))));
  InstallSettings s = Titled("fondo.bmp");  // found without regard to letter case
  s.backSubtitle.clear();
  QImage image = Paint(s);
  EXPECT_TRUE(Near(image.pixelColor(200, 300), QColor(0, 0, 200), 8));
  EXPECT_TRUE(Near(image.pixelColor(600, 300), QColor(200, 0, 0), 8));
  EXPECT_TRUE(Near(image.pixelColor(41, 21), TFormFondo::TitleBrush(), 2));
  EXPECT_TRUE(Near(image.pixelColor(41, 561), QColor(0, 0, 200), 8));  // no subtitle box
}

TEST_F(Background, ThePictureMayHaveAnAccentedName) {
  // INSTALL.DAT names it in Latin-1 (so only with Latin-1 letters); on disk
  // the names are UTF-8.
  QImage picture(2, 2, QImage::Format_RGB32);
  picture.fill(QColor(0, 150, 0));
  const std::string directory = "medium/Im\xC3\xA1genes";
  std::filesystem::create_directories(At(directory));
  ASSERT_TRUE(picture.save(QString::fromUtf8(At(directory + "/fondo \xC3\xB1.png"))));
  WriteInstallDat("BACKIMAGE = Im\xE1genes\\fondo \xF1.png\n");
  InstallSettings s = ReadInstallSettings("INSTALL.DAT", "");
  QImage image = Paint(s);
  EXPECT_TRUE(Near(image.pixelColor(400, 300), QColor(0, 150, 0), 8));
}

TEST_F(Background, EveryEventBringsTheDialogBack) {
  WriteInstallDat("SYSTEM_DEF_DIRECTORY = /x\n");
  TInstallFRM dialog("");
  TFormFondo fondo(dialog.Settings(), &dialog);
  fondo.setWindowState(Qt::WindowNoState);
  fondo.resize(640, 480);
  QWidget other;
  fondo.show();
  dialog.show();
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));

  auto makeOtherActive = [&] {
    other.activateWindow();
    return QTest::qWaitFor([&] { return QApplication::activeWindow() == &other; }, 2000);
  };
  auto dialogActive = [&] {
    return QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; }, 2000);
  };
  ASSERT_TRUE(makeOtherActive());
  QTest::mouseClick(fondo.ImageFondo, Qt::LeftButton, {}, QPoint(300, 200));
  EXPECT_TRUE(dialogActive()) << "click";

  ASSERT_TRUE(makeOtherActive());
  QTest::mouseMove(fondo.ImageFondo, QPoint(310, 210));
  QMouseEvent move(QEvent::MouseMove, QPointF(320, 220), fondo.ImageFondo->mapToGlobal(QPointF(320, 220)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(fondo.ImageFondo, &move);
  EXPECT_TRUE(dialogActive()) << "mouse move";

  ASSERT_TRUE(makeOtherActive());
  fondo.activateWindow();
  EXPECT_TRUE(dialogActive()) << "activation";
}

}  // namespace
}  // namespace atacor
