#pragma once

#include <vector>

#include "contentc/art/canvas.h"

namespace contentc::art {

// Shapes as signed distances, for Canvas::Fill.
Shape Circle(Point centre, float radius);
Shape Ellipse(Point centre, float radiusX, float radiusY);
// The rect [x, x + w) x [y, y + h) with rounded corners.
Shape RoundedRect(float x, float y, float w, float h, float radius);
Shape Polygon(std::vector<Point> corners);
// The segment from `from` to `to` with round ends, `radius` thick each side.
Shape Capsule(Point from, Point to, float radius);
// A star with `points` tips, the first pointing straight up when `turn` is 0
// (a fraction of a full circle, clockwise).
Shape Star(Point centre, float outer, float inner, int points, float turn = 0);
// The whole canvas.
Shape Everywhere();
// Everything below the row y (y grows downwards).
Shape Below(float y);
// Everything on the left of the line from `from` to `to`, looking along it.
Shape HalfPlane(Point from, Point to);
// A band of `width` pixels centred on the shape's edge.
Shape Stroke(Shape shape, float width);
// Grown outwards by `by` pixels (shrunk when negative), rounding corners.
Shape Grown(Shape shape, float by);
Shape Moved(Shape shape, float dx, float dy);
Shape Union(Shape a, Shape b);
Shape Intersection(Shape a, Shape b);
Shape Without(Shape a, Shape cut);

Paint Solid(Colour colour);
// Blends from `top` at y0 to `bottom` at y1, held beyond them.
Paint VerticalGradient(float y0, Colour top, float y1, Colour bottom);
Paint RadialGradient(Point centre, float radius, Colour inner, Colour outer);

}  // namespace contentc::art
