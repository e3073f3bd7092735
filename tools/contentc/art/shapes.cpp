/*
 * Builds shapes and paints as closures that are evaluated one point at a time. A shape returns a
 * signed distance, negative inside, zero on the edge and positive outside, while a paint returns
 * the colour at the point. Builders capture their arguments by value, so a result can outlive
 * them, and the combining functions wrap other shapes and adjust or compare their distances.
 */
#include "contentc/art/shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace contentc::art {
namespace {

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

}  // namespace

Shape Circle(Point centre, float radius) {
  return [=](Point p) { return Length(p.x - centre.x, p.y - centre.y) - radius; };
}

Shape Ellipse(Point centre, float radiusX, float radiusY) {
  // Distance in the unit circle, scaled back by the shorter radius: exact
  // enough near the edge, which is all the anti-aliasing needs.
  float scale = std::min(radiusX, radiusY);
  return
      [=](Point p) { return (Length((p.x - centre.x) / radiusX, (p.y - centre.y) / radiusY) - 1) * scale; };
}

Shape RoundedRect(float x, float y, float w, float h, float radius) {
  // Capping the radius at half the shorter side keeps hx and hy, the half-size of the inner box
  // the corners curve around, from going negative. For RoundedRect(3, 3, 122, 82, 41) the centre
  // is (64, 44), hx is 20 and hy is 0; at (3, 44) qx is 41 and qy is 0, so the result is 41 - 41 =
  // 0, on the edge.
  radius = std::min({radius, w / 2, h / 2});
  Point centre{x + w / 2, y + h / 2};
  float hx = w / 2 - radius, hy = h / 2 - radius;
  return [=](Point p) {
    float qx = std::abs(p.x - centre.x) - hx, qy = std::abs(p.y - centre.y) - hy;
    // The first term is the distance outside the inner box; the second is non-zero only inside it,
    // where it is negative.
    return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
  };
}

Shape Polygon(std::vector<Point> corners) {
  return [corners = std::move(corners)](Point p) {
    float best = 1e30f;
    bool inside = false;
    for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
      Point a = corners[j], b = corners[i];
      float ex = b.x - a.x, ey = b.y - a.y, wx = p.x - a.x, wy = p.y - a.y;
      float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
      best = std::min(best, Length(wx - ex * t, wy - ey * t));
      // Even-odd test: an edge that crosses this row to the right of p flips the flag. Edges with
      // both ends on the same side of the row fail the first check, so ey is never zero in the
      // division.
      if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * ex / ey) inside = !inside;
    }
    return inside ? -best : best;
  };
}

Shape Capsule(Point from, Point to, float radius) {
  float ex = to.x - from.x, ey = to.y - from.y, lengthSquared = ex * ex + ey * ey;
  return [=](Point p) {
    float wx = p.x - from.x, wy = p.y - from.y;
    // When both ends coincide there is no direction to project on, so t stays 0 and the capsule
    // becomes a circle.
    float t = lengthSquared > 0 ? std::clamp((wx * ex + wy * ey) / lengthSquared, 0.0f, 1.0f) : 0;
    return Length(wx - ex * t, wy - ey * t) - radius;
  };
}

Shape Star(Point centre, float outer, float inner, int points, float turn) {
  std::vector<Point> corners;
  for (int i = 0; i < points * 2; ++i) {
    float angle =
        (turn + static_cast<float>(i) / static_cast<float>(points * 2)) * 2 * std::numbers::pi_v<float>;
    float r = i % 2 == 0 ? outer : inner;
    corners.push_back({centre.x + r * std::sin(angle), centre.y - r * std::cos(angle)});
  }
  return Polygon(std::move(corners));
}

Shape Everywhere() {
  return [](Point) { return -1e30f; };
}

Shape Below(float y) {
  return [=](Point p) { return y - p.y; };
}

Shape HalfPlane(Point from, Point to) {
  float dx = to.x - from.x, dy = to.y - from.y, length = Length(dx, dy);
  // With y down, "left" while looking along the line is the side of (dy, -dx).
  return [=](Point p) { return ((p.x - from.x) * -dy + (p.y - from.y) * dx) / length; };
}

Shape Stroke(Shape shape, float width) {
  return [=](Point p) { return std::abs(shape(p)) - width / 2; };
}

Shape Grown(Shape shape, float by) {
  return [=](Point p) { return shape(p) - by; };
}

Shape Moved(Shape shape, float dx, float dy) {
  return [=](Point p) { return shape({p.x - dx, p.y - dy}); };
}

Shape Union(Shape a, Shape b) {
  return [=](Point p) { return std::min(a(p), b(p)); };
}

Shape Intersection(Shape a, Shape b) {
  return [=](Point p) { return std::max(a(p), b(p)); };
}

Shape Without(Shape a, Shape cut) {
  return [=](Point p) { return std::max(a(p), -cut(p)); };
}

Paint Solid(Colour colour) {
  return [=](Point) { return colour; };
}

Paint VerticalGradient(float y0, Colour top, float y1, Colour bottom) {
  return [=](Point p) { return Mix(top, bottom, std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}

Paint RadialGradient(Point centre, float radius, Colour inner, Colour outer) {
  return [=](Point p) {
    return Mix(inner, outer, std::clamp(Length(p.x - centre.x, p.y - centre.y) / radius, 0.0f, 1.0f));
  };
}

}  // namespace contentc::art
