"""The information pages' help pictures: one tall picture per page and language, a title card, a figure of the
screen it explains with numbered marks, and the numbered notes that go with the marks. Each language's words
are in texts/<strings folder>.json; its pictures are named as that language's strings table names them under
the pages' keys (INFO_HOME_IMAGE ...): "helpHome.png" in English, "helpHome_fr.png" in French, and so on."""
from svg import (BAR, CORAL, INK, LEAF, PAPER, SKY, SUN, TEAL, WOOD, document, label, localized_name, outline,
                 paragraph, photo, rect, shade, stitches, text, vertical_gradient)

WIDTH = 320
MARGIN = 18
# The information pages put their round home-page button over the top right corner of every page but the
# overview, from x 274; a title ends a few points before it.
HOME_BUTTON_LEFT = 274
TITLE_SIZE = 17


def mark(x, y, number):
    """A numbered round mark pointing at a part of a figure."""
    return ('<circle cx="%g" cy="%g" r="9" fill="%s" stroke="#FFFFFF" stroke-width="1.5"/>' % (x, y, CORAL) +
            text(x, y + 4, str(number), 11, "#FFFFFF", "bold", "middle"))


def phone(x, y, w, h, inner):
    """A phone outline around a figure of a screen."""
    return (rect(x - 8, y - 14, w + 16, h + 28, INK, 14) + rect(x, y, w, h, PAPER, 2) + inner +
            '<circle cx="%g" cy="%g" r="4" fill="none" stroke="#666" stroke-width="1"/>' % (x + w / 2, y + h + 7))


# The stage names, written as the stage bar shows them in every language.
STAGES = ["Shake", "Edit", "Share"]


def bar(x, y, w, selected):
    """A little stage bar: the three stage tabs with one lit."""
    out = rect(x, y, w, 16, BAR)
    for i, stage in enumerate(STAGES):
        tx = x + 18 + i * (w - 36) / 3
        colour = [LEAF, TEAL, "#8A7FD0"][i]
        out += rect(tx, y + 2, (w - 36) / 3 - 2, 14, colour if i == selected else shade(colour, -0.45), 3)
        out += text(tx + (w - 36) / 6 - 1, y + 12, stage, 7, "#FFFFFF", "bold", "middle")
    return out


def home_figure(x, y, words):
    w, h = 150, 225
    inner = rect(x, y, w, 18, TEAL) + text(x + 10, y + 50, "Quilt", 18, CORAL, "bold")
    inner += rect(x + 80, y + 24, 56, 52, "#FFFFFF", 3) + photo(x + 84, y + 28, 48, 38)
    inner += rect(x + 6, y + 112, w - 12, 96, "#EFE6D8", 6)
    colours = [CORAL, SKY, TEAL, SUN, WOOD, INK]
    for i in range(6):
        inner += rect(x + 10 + (i % 2) * 68, y + 118 + (i // 2) * 29, 62, 24, colours[i], 5)
    inner += text(x + w / 2, y + 219, "LARKSTONE", 6, shade(INK, 0.3), "bold", "middle")
    out = phone(x, y, w, h, inner)
    out += mark(x - 16, y + 160, 1) + mark(x + w + 16, y + 50, 2) + mark(x + w - 2, y + 4, 3) + mark(x + 2, y + 4, 4)
    return out, h + 30


def tray_figure(x, y, words):
    w, h = 150, 225
    inner = bar(x, y, w, 0)
    inner += rect(x, y + 16, w, h - 16, shade(WOOD, 0.55))
    for i in range(8):
        px, py = x + 10 + (i % 4) * 34, y + 30 + (i // 4) * 40
        inner += rect(px, py, 30, 34, "#FFFFFF", 2) + photo(px + 3, py + 3, 24, 24,
                                                            [SKY, shade(TEAL, 0.3), shade(SUN, 0.3),
                                                             shade(CORAL, 0.4)][i % 4])
    inner += rect(x + 40, y + 130, 70, 48, "#FFFFFF", 3)
    inner += photo(x + 44, y + 134, 30, 40) + photo(x + 76, y + 134, 30, 19, shade(CORAL, 0.4)) + \
        photo(x + 76, y + 155, 30, 19, shade(SUN, 0.3))
    inner += rect(x, y + h - 24, w, 24, BAR) + rect(x + 50, y + h - 20, 50, 16, CORAL, 8) + \
        label(x + 75, y + h - 9, words["shake"], 8, 44, "#FFFFFF", "bold", "middle")
    out = phone(x, y, w, h, inner)
    out += mark(x - 16, y + 50, 1) + mark(x + w + 16, y + h - 12, 2) + mark(x + w + 16, y + 154, 3) + \
        mark(x - 16, y + 154, 4)
    return out, h + 30


def canvas_figure(x, y, words):
    w, h = 150, 225
    inner = bar(x, y, w, 1) + rect(x, y + 16, w, h - 16, "#828282")
    inner += rect(x + 14, y + 36, w - 28, 122, "#FFFFFF")
    inner += photo(x + 20, y + 42, 60, 66) + photo(x + 84, y + 42, 40, 110, shade(TEAL, 0.3)) + \
        photo(x + 20, y + 112, 60, 40, shade(SUN, 0.3))
    inner += '<circle cx="%g" cy="%g" r="5" fill="%s" stroke="#FFFFFF"/>' % (x + 82, y + 110, SKY)
    inner += ('<ellipse cx="%g" cy="%g" rx="24" ry="12" fill="#FFFFFF" stroke="%s"/>' % (x + 52, y + 68, INK) +
              label(x + 52, y + 71, words["balloon"], 8, 42, INK, "bold", "middle"))
    for i, tool in enumerate(words["tools"]):
        inner += rect(x + 3 + i * 37, y + h - 22, 34, 18, [CORAL, SKY, SUN, LEAF][i], 4)
        inner += label(x + 20 + i * 37, y + h - 10, tool, 6.5, 32, INK, "bold", "middle", minimum=4)
    out = phone(x, y, w, h, inner)
    out += mark(x - 16, y + h - 13, 1) + mark(x + w + 16, y + 110, 2) + mark(x - 16, y + 68, 3) + \
        mark(x + w + 16, y + 60, 4)
    return out, h + 30


def share_figure(x, y, words):
    w, h = 150, 225
    inner = bar(x, y, w, 2) + rect(x, y + 16, w, h - 16, "#3A3A3A")
    inner += rect(x + 40, y + 24, 70, 70, "#FFFFFF") + photo(x + 44, y + 28, 62, 62)
    colours = [SKY, WOOD, CORAL, INK, TEAL, SUN, "#8A7FD0", LEAF, shade(INK, 0.4)]
    for i, tile in enumerate(words["share"]):
        bx, by = x + 10 + (i % 3) * 45, y + 104 + (i // 3) * 38
        inner += rect(bx, by, 40, 32, colours[i], 7) + label(bx + 20, by + 20, tile, 7, 37, "#FFFFFF", "bold",
                                                             "middle", minimum=4)
    out = phone(x, y, w, h, inner)
    out += mark(x - 16, y + 120, 1) + mark(x + w + 16, y + 158, 2) + mark(x - 16, y + 196, 3) + \
        mark(x + w + 16, y + 120, 4)
    return out, h + 30


def settings_figure(x, y, words):
    w, h = 150, 225
    inner = rect(x, y, w, 20, BAR) + label(x + w / 2, y + 14, words["settings"], 9, w - 12, "#FFFFFF", "bold",
                                           "middle")
    inner += rect(x, y + 20, w, h - 20, "#333333")
    heights = [26, 26, 30, 34, 26, 26]
    ry = y + 26
    for row, height in zip(words["settings_rows"], heights):
        inner += rect(x + 6, ry, w - 12, height - 4, "#424242", 4)
        inner += label(x + 12, ry + 12, row, 7, w - 24, "#BBBBBB", minimum=4)
        ry += height
    out = phone(x, y, w, h, inner)
    out += mark(x - 16, y + 40, 1) + mark(x + w + 16, y + 96, 2) + mark(x - 16, y + 128, 3) + \
        mark(x + w + 16, y + 158, 4) + mark(x - 16, y + 190, 5)
    return out, h + 30


# The figure of each page, in the order of the pages.
FIGURES = {"helpHome": home_figure, "helpShake": tray_figure, "helpEdit": canvas_figure, "helpShare": share_figure,
           "helpSetting": settings_figure}


def help_page(page, figure, words):
    title, lead, notes = page["title"], page["lead"], page["notes"]
    defs = vertical_gradient("card", [(0, shade(TEAL, 0.1)), (1, shade(TEAL, -0.12))])
    body = ""
    y = 14
    # The title card.
    title_width = HOME_BUTTON_LEFT - 8 - (MARGIN + 12)
    title_lines, title_end = paragraph(MARGIN + 12, y + 30, title, TITLE_SIZE, title_width, "#FFFFFF", 1.25,
                                       "bold")
    lead_svg, lead_end = paragraph(MARGIN + 12, title_end + 5, lead, 11.5, WIDTH - 2 * MARGIN - 24, "#FFFFFF")
    card_height = lead_end - y + 4
    body += rect(MARGIN, y + 2, WIDTH - 2 * MARGIN, card_height, INK, 12, 'opacity="0.2"')
    body += rect(MARGIN, y, WIDTH - 2 * MARGIN, card_height, "url(#card)", 12) + \
        outline(MARGIN, y, WIDTH - 2 * MARGIN, card_height, 12)
    body += stitches(MARGIN + 6, y + 6, WIDTH - MARGIN - 6, y + 6, "#FFFFFF", 0.6)
    body += title_lines + lead_svg
    y += card_height + 34
    figure_svg, figure_height = figure((WIDTH - 150) / 2, y, words)
    body += figure_svg
    y += figure_height + 12
    for number, (heading, note) in enumerate(notes, 1):
        body += mark(MARGIN + 10, y + 2, number)
        body += label(MARGIN + 28, y + 7, heading, 14, WIDTH - MARGIN - 28 - MARGIN, INK, "bold")
        note_svg, end = paragraph(MARGIN + 28, y + 26, note, 12, WIDTH - MARGIN - 28 - MARGIN, shade(INK, 0.2))
        body += note_svg
        y = end + 14
        body += stitches(MARGIN, y - 6, WIDTH - MARGIN, y - 6, WOOD, 0.4)
    height = y + 10
    body = rect(0, 0, WIDTH, height, PAPER) + body
    return document(WIDTH, height, body, defs)


def write_all(folder, write, language, texts):
    """Writes the language's five pages, and (with English) the home-page button, which has no words."""
    for page, figure in FIGURES.items():
        write(folder, localized_name(page, language), help_page(texts["help"][page], figure, texts["figures"]))
    if language == "English":
        write(folder, "info_home", home_page_button())


def home_page_button():
    """The round button of the information pages that goes back to the overview page."""
    body = ('<circle cx="21" cy="22" r="19" fill="%s" opacity="0.3"/>' % INK +
            '<circle cx="21" cy="20.5" r="19" fill="%s"/>' % TEAL +
            '<circle cx="21" cy="20.5" r="18.5" fill="none" stroke="%s" stroke-opacity="0.3"/>' % INK +
            '<path d="M11 21 L21 12 L31 21 M14 19 V29 H19 V23.5 H23 V29 H28 V19" fill="none" stroke="#FFFFFF" '
            'stroke-width="2.2" stroke-linejoin="round" stroke-linecap="round"/>')
    return document(42, 41, body)
