/*
 * Checks that the one-line notice about storage trouble is large enough to read and narrow enough
 * to fit on several screen shapes. Each shape becomes a CanvasLayout, each kind of trouble a line
 * of text, and the two commands AppendStoreNotice adds are measured. Nothing is rendered, so the
 * width is an estimate from the number of characters.
 */
#include "engine/draw/store_notice.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/draw/canvas_mapping.h"
#include "engine/draw/draw_frame.h"
#include "engine/store_reporter.h"

namespace twofold {
namespace {

struct Shape {
  const char* name;
  float cssWidth;
  float cssHeight;
  float density;
};

// DejaVu Sans Bold's lowercase letters and spaces average under 0.64 em: a line this wide fits.
constexpr float kAverageAdvanceEm = 0.64f;

class StoreNoticeShapeTest : public ::testing::TestWithParam<Shape> {};

TEST_P(StoreNoticeShapeTest, EveryLineIsReadableAndFitsTheScreen) {
  const Shape& shape = GetParam();
  const CanvasLayout layout(Screen::FromCssPixels(shape.cssWidth, shape.cssHeight, shape.density));
  // Listed by hand: a new kind of trouble is checked only once it is added here.
  for (StoreTrouble trouble :
       {StoreTrouble::Full, StoreTrouble::Blocked, StoreTrouble::Unreadable, StoreTrouble::NotSaved}) {
    const std::string line(TroubleNotice(trouble));
    DrawFrame frame;
    AppendStoreNotice(frame, line, layout);
    // An assertion that stops the test, because the lines below index both commands. The strip
    // comes first so that the text is painted over it.
    ASSERT_EQ(frame.commands.size(), 2u) << line;
    const DrawCommand& strip = frame.commands[0];
    const DrawCommand& text = frame.commands[1];
    // Pixel sizes are in output pixels: at density 2 the text needs at least 24 of them to make 12
    // CSS px.
    EXPECT_GE(static_cast<float>(text.pixelSize) / shape.density, 12.0f) << line << ": text in CSS px";
    // For example, 30 characters at 24 pixels are taken as 30 * 0.64 * 24 = 460.8 pixels wide. The
    // size counts bytes, so a character that takes several makes the estimate wider.
    EXPECT_LE(static_cast<float>(line.size()) * kAverageAdvanceEm * static_cast<float>(text.pixelSize),
              static_cast<float>(layout.OutputWidth()))
        << line << ": wider than the screen";
    EXPECT_GE(strip.rect.h, static_cast<float>(text.pixelSize) * 1.2f) << line << ": the strip holds its line";
  }
}

INSTANTIATE_TEST_SUITE_P(Phones, StoreNoticeShapeTest,
                         ::testing::Values(Shape{"Narrow", 360, 640, 2}, Shape{"Tall", 390, 844, 3},
                                           Shape{"OnItsSide", 844, 390, 3}, Shape{"Tablet", 820, 1180, 2}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace twofold
