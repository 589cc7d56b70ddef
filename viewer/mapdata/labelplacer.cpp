// Label placement: order of importance, the readable size and the positions
// tried around each anchor.
#include "viewer/mapdata/labelplacer.h"

#include <algorithm>
#include <cmath>

#include "viewer/mapdata/annotlayer.h"
#include "viewer/mapdata/maptools.h"

namespace atacor {

int LabelRank(int32_t type) {
  switch (type) {
    case 10: return 0;
    case 11: return 1;
    case 12: return 2;
    default: return 3;
  }
}

long LabelPopulation(const AnnotRecord& item) {
  long population = 0;
  int digits = 0;
  for (const char* c = item.Tail; *c != '\0'; ++c, ++digits) {
    if (*c < '0' || *c > '9' || digits >= 12) return 0;
    population = population * 10 + (*c - '0');
  }
  return population;
}

int TownDiscRadius(const RenderJob& job) {
  // 500 m on the ground; kept below 2^29 so the box stays inside int range.
  return std::min(TruncatePixel((job.scaleX + job.scaleY) * 0.5 * 500.0), 1 << 29);
}

namespace {

// The stored height in screen points, kept to the readable range.
int LabelPoints(const AnnotRecord& a, const RenderJob& job) {
  const double stored = static_cast<double>(a.TextHeight) * job.scaleY / job.pixelRatio;
  if (!(stored > kMinLabelPoints)) return kMinLabelPoints;
  return stored >= kMaxLabelPoints ? kMaxLabelPoints : static_cast<int>(stored);
}

bool InsidePicture(const Point& p, const RenderJob& job) {
  return p.x >= 0 && p.y >= 0 && p.x < job.pixelWidth && p.y < job.pixelHeight;
}

}  // namespace

std::vector<PlacedLabel> PlaceLabels(std::span<const PvAnnotLayer* const> layers, const RenderJob& job,
                                     Canvas& canvas) {
  struct Candidate {
    const AnnotRecord* item;
    size_t layer;
    int record;
    Point anchor;
  };
  std::vector<Candidate> shown;
  for (size_t l = 0; l < layers.size(); ++l) {
    if (!layers[l]) continue;
    for (int i = 0; i < layers[l]->Count(); ++i) {
      const AnnotRecord& a = layers[l]->Item(i);
      if (!a.Active || a.Text[0] == '\0' || !CellMaskVisible(a.CellMask, job)) continue;
      if (!std::isfinite(a.Positions[0].x) || !std::isfinite(a.Positions[0].y)) continue;
      const Point p = LayerPixel(a.Positions[0].x, a.Positions[0].y, job);
      if (InsidePicture(p, job)) shown.push_back({&a, l, i, p});
    }
  }
  // A height that is no number counts as the smallest.
  auto height = [](const Candidate& c) { return std::isfinite(c.item->TextHeight) ? c.item->TextHeight : -INFINITY; };
  std::vector<long> population(shown.size());
  for (size_t i = 0; i < shown.size(); ++i) population[i] = LabelPopulation(*shown[i].item);
  std::vector<size_t> order(shown.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const int ka = LabelRank(shown[a].item->Type), kb = LabelRank(shown[b].item->Type);
    if (ka != kb) return ka < kb;
    if (population[a] != population[b]) return population[a] > population[b];
    return height(shown[a]) > height(shown[b]);
  });

  const int radius = TownDiscRadius(job);
  const int pad = std::max(1, static_cast<int>(std::lround(2 * job.pixelRatio)));
  // Labels keep off the discs of towns: first off every town's disc on the
  // picture, and where a label finds no room that way (a crowded city), off
  // those of towns as important as it or more, its own among them, whose
  // labels come first. Labels never meet each other.
  std::vector<LabelBox> discs(shown.size());  // in the order of importance
  std::vector<bool> isTown(shown.size());
  for (size_t i = 0; i < order.size(); ++i) {
    const Candidate& c = shown[order[i]];
    isTown[i] = LabelRank(c.item->Type) < 3;
    discs[i] = {c.anchor.x - radius, c.anchor.y - radius, c.anchor.x + radius + 1, c.anchor.y + radius + 1};
  }
  // A label stands wholly on the picture, not cut at its edge.
  const LabelBox picture{0, 0, job.pixelWidth, job.pixelHeight};
  auto onPicture = [&picture](const LabelBox& b) {
    return b.x0 >= picture.x0 && b.y0 >= picture.y0 && b.x1 <= picture.x1 && b.y1 <= picture.y1;
  };
  std::vector<LabelBox> texts;  // the boxes of the labels placed
  std::vector<PlacedLabel> placed;
  for (size_t i = 0; i < order.size(); ++i) {
    const Candidate& c = shown[order[i]];
    const AnnotRecord& a = *c.item;
    const bool town = isTown[i];
    const AnnotClass style = AnnotClassFor(a.Type);
    canvas.SetFont(style.font, LabelPoints(a, job), style.bold, style.italic);
    const int w = canvas.TextWidth(a.Text), h = canvas.TextHeight(a.Text);
    const int x = c.anchor.x, y = c.anchor.y;
    std::vector<Point> tried;
    if (!town) tried.push_back({x - w / 2, y - h / 2});  // centred
    // Three rings: next to the disc, then half a line and a line farther out.
    const int nearest = (town ? std::min(radius, 1 << 28) : 0) + pad;
    for (const int d : {nearest, nearest + h / 2, nearest + h}) {
      const int diagonal = static_cast<int>(d * 0.7071);
      const Point corners[] = {
          {x + d, y - h / 2},                    // right
          {x - d - w, y - h / 2},                // left
          {x - w / 2, y - d - h},                // above
          {x - w / 2, y + d},                    // below
          {x + diagonal, y - diagonal - h},      // upper right
          {x + diagonal, y + diagonal},          // lower right
          {x - diagonal - w, y - diagonal - h},  // upper left
          {x - diagonal - w, y + diagonal},      // lower left
      };
      tried.insert(tried.end(), std::begin(corners), std::end(corners));
    }
    // Discs up to (not including) this index are kept clear of.
    for (const size_t clearOf : {order.size(), i + 1}) {
      auto fits = [&](const LabelBox& box) {
        if (!onPicture(box)) return false;
        for (const LabelBox& t : texts)
          if (t.Meets(box)) return false;
        for (size_t j = 0; j < clearOf; ++j)
          if (isTown[j] && discs[j].Meets(box)) return false;
        return true;
      };
      const auto at = std::find_if(tried.begin(), tried.end(), [&](const Point& corner) {
        return fits({corner.x, corner.y, corner.x + w, corner.y + h});
      });
      if (at == tried.end()) continue;
      const LabelBox box{at->x, at->y, at->x + w, at->y + h};
      placed.push_back({c.layer, c.record, canvas.FontSize(), at->x, at->y, box});
      texts.push_back(box);
      break;
    }
  }
  return placed;
}

void DrawLabels(std::span<const PvAnnotLayer* const> layers, const RenderJob& job, Canvas& canvas) {
  std::vector<PlacedLabel> labels;
  if (job.labelPlan) {
    // The frame's labels that reach the picture, in the frame's order; a
    // plan made of other layers names records these may not hold.
    const LabelBox picture{job.labelFrameX, job.labelFrameY, job.labelFrameX + job.pixelWidth,
                           job.labelFrameY + job.pixelHeight};
    for (PlacedLabel label : job.labelPlan->labels) {
      if (!label.box.Meets(picture) || label.layer >= layers.size() || !layers[label.layer] || label.record < 0 ||
          label.record >= layers[label.layer]->Count())
        continue;
      label.x -= job.labelFrameX;
      label.y -= job.labelFrameY;
      labels.push_back(label);
    }
  } else {
    labels = PlaceLabels(layers, job, canvas);
  }
  canvas.SetBrushColour(0xFFFFFF);
  canvas.SetBrushStyle(BrushStyle::Clear);
  for (const PlacedLabel& label : labels) {
    const AnnotRecord& item = layers[label.layer]->Item(label.record);
    const AnnotClass style = AnnotClassFor(item.Type);
    canvas.SetFont(style.font, label.points, style.bold, style.italic);
    canvas.SetFontColour(style.colour);
    canvas.TextOut(label.x, label.y, item.Text);
  }
  canvas.SetBrushStyle(BrushStyle::Solid);
}

}  // namespace atacor
