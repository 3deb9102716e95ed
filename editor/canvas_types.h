// The values the canvas and its controller share with the editor screen: what the canvas edits, what is
// selected on it, and which colour the colour picker is choosing. None of them is stored.
#pragma once

namespace quilt {

// What taps on the canvas edit. None is the editor's "leave the Edit stage": it drops any selection.
enum class CanvasEditMode : int { None, Layout, Photo, Balloon, Sticker };

// The one current selection of the canvas: a photo cell, a layout handle (a template vertex) or an item
// (a balloon, the text box or a sticker).
enum class CanvasSelection : int { None, Cell, Handle, Item };

// Which colour a colour picker opened from the Edit stage chooses.
enum class ColorPickerType : int {
  Frame,
  Background,
  CellFill,
  CellOverlay,
  BalloonBody,
  BalloonEdge,
  BalloonText,
  StickerBody,
  StickerEdge
};

}  // namespace quilt
