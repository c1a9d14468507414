#!/usr/bin/env python3
"""Draws the web app's home-screen icons (web/icons/) with Pillow (Debian: python3-pil).

A yellow bus seen from the side on the game's dark blue. The maskable icon keeps the bus inside
the central safe circle (80% of the side) that launchers may crop to.
"""
import pathlib

from PIL import Image, ImageDraw

BACKGROUND = (27, 42, 58)
YELLOW = (247, 197, 49)
DARK = (34, 34, 40)
GLASS = (150, 205, 235)
OUT = pathlib.Path(__file__).resolve().parents[2] / "web" / "icons"


def draw_bus(draw: ImageDraw.ImageDraw, size: int, inset: float) -> None:
    """Draws the bus into the square (inset .. 1 - inset) of an icon `size` pixels wide."""
    span = size * (1 - 2 * inset)

    def box(x0, y0, x1, y1):
        o = size * inset
        return [o + x0 * span, o + y0 * span, o + x1 * span, o + y1 * span]

    draw.rounded_rectangle(box(0.04, 0.22, 0.96, 0.74), radius=span * 0.08, fill=YELLOW)
    for i in range(4):
        x = 0.10 + i * 0.17
        draw.rounded_rectangle(box(x, 0.30, x + 0.13, 0.48), radius=span * 0.02, fill=GLASS)
    draw.rounded_rectangle(box(0.78, 0.30, 0.90, 0.66), radius=span * 0.02, fill=GLASS)
    draw.rectangle(box(0.04, 0.56, 0.74, 0.60), fill=DARK)
    for cx in (0.24, 0.74):
        draw.ellipse(box(cx - 0.11, 0.63, cx + 0.11, 0.85), fill=DARK)
        draw.ellipse(box(cx - 0.05, 0.69, cx + 0.05, 0.79), fill=(200, 200, 205))


def icon(size: int, inset: float, rounded: bool) -> Image.Image:
    # Drawn at 4x and scaled down, for smooth edges.
    big = size * 4
    image = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    if rounded:
        draw.rounded_rectangle([0, 0, big - 1, big - 1], radius=big * 0.18, fill=BACKGROUND)
    else:
        draw.rectangle([0, 0, big - 1, big - 1], fill=BACKGROUND)
    draw_bus(draw, big, inset)
    return image.resize((size, size), Image.LANCZOS)


def main() -> None:
    OUT.mkdir(parents=True, exist_ok=True)
    icon(192, 0.10, True).save(OUT / "icon-192.png", optimize=True)
    icon(512, 0.10, True).save(OUT / "icon-512.png", optimize=True)
    icon(512, 0.20, False).save(OUT / "icon-maskable-512.png", optimize=True)


if __name__ == "__main__":
    main()
