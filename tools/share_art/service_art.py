"""The art of the service views: their panel backgrounds ("bg" + the service's name), the bar buttons
(close, send, clear), the result marks of the progress overlay, the thumbnail placeholders and selection
marks, the photo service's list marks and tag search strip, the Facebook dialog's icon, the arrow of the pickers, the radio marks of the forms, the check mark of a
chosen picker row and the image-host rows of the Twitter view."""
from svg import (BAR, CORAL, INK, PAPER, SKY, TEAL, document, outline, raised_body, rect, shade, stitches, text,
                 vertical_gradient)

# The backgrounds by file name: (badge colour, mark, service title). The names are the ones the services
# build from their own names, spelled as they spell them.
BACKGROUNDS = [
    ("bgtwitter", "#55ACEE", "t", "Twitter"),
    ("bgFacebookGraph", "#3B5998", "f", "Facebook"),
    ("bgTumblr", "#35465C", "t", "Tumblr"),
    ("bgWeibo", "#E6162D", "W", "Weibo"),
    ("bgRenren", "#005EAC", "R", "RenRen"),
    ("bgMyspace", "#313131", "my", "Myspace"),
    ("bgMe2DAY", "#F6A623", "m", "me2day"),
    ("bgPosterous", "#E9B341", "P", "Posterous"),
    ("bgBlogger", "#F57D00", "B", "Blogger"),
    ("bgWordpress", "#21759B", "W", "WordPress"),
    ("bgTistory", "#E5612B", "T", "Tistory"),
    ("bgnaver", "#1EC800", "N", "Naver"),
    ("bgFc2", "#C8102E", "FC2", "FC2"),
    ("bgEgloos", "#6FA23A", "e", "Egloos"),
    ("bgFlickr", "#FF0084", "••", "Flickr"),
    ("bgPicasa", "#9C5BB5", "P", "Picasa"),
]

BAND = 65  # the top band the close and send buttons sit in


def mark(cx, cy, size, letters):
    font = size * (0.62 if len(letters) == 1 else (0.45 if len(letters) == 2 else 0.34))
    return text(cx, cy + font * 0.36, letters, font, "#FFFFFF", "bold", "middle")


def background(colour, letters, title):
    defs = (vertical_gradient("band", [(0, shade(BAR, 0.18)), (1, BAR)]) +
            vertical_gradient("paper", [(0, PAPER), (1, shade(PAPER, -0.06))]) +
            vertical_gradient("badge", [(0, shade(colour, 0.15)), (1, shade(colour, -0.12))]))
    body = rect(0, 0, 320, 480, "url(#paper)")
    body += rect(0, 0, 320, BAND, "url(#band)") + rect(0, BAND, 320, 4, colour)
    body += rect(0, BAND + 4, 320, 3, INK, 0, 'opacity="0.12"')
    body += stitches(0, BAND - 4.5, 320, BAND - 4.5, "#FFFFFF", 0.35)
    body += rect(14, 14, 36, 36, "url(#badge)", 9) + outline(14, 14, 36, 36, 9, 0.35, "#FFFFFF")
    body += mark(32, 32, 36, letters)
    # The sheet the fields lie on, with the service's name as a quiet heading. Its rounded foot lies wholly
    # below the row the taller phone stretches (the views' top cap is 460), so that row is the sheet's plain
    # sides and the foot is drawn once, at the bottom.
    body += rect(12, 82, 296, 390, "#FFFFFF", 10, 'opacity="0.55"') + outline(12, 82, 296, 390, 10, 0.12)
    # The heading stays above the row the taller phone stretches (the views' top cap is 460).
    body += text(296, 450, title, 11, shade(INK, 0.55), "bold", "end", 'letter-spacing="0.5"')
    return document(320, 480, body, defs)


def close_button():
    defs = vertical_gradient("body", [(0, shade(CORAL, 0.12)), (1, shade(CORAL, -0.12))])
    body = '<circle cx="20" cy="21.5" r="16" fill="%s" opacity="0.3"/>\n' % INK
    body += '<circle cx="20" cy="20" r="16" fill="url(#body)"/>\n'
    body += '<circle cx="20" cy="20" r="15.5" fill="none" stroke="%s" stroke-opacity="0.3"/>\n' % INK
    # Down: the panel slides away below the screen.
    body += ('<path d="M12.5 16.5 L20 24 L27.5 16.5" fill="none" stroke="#FFFFFF" stroke-width="3.2" '
             'stroke-linecap="round" stroke-linejoin="round"/>\n')
    return document(40, 40, body, defs)


def send_button():
    defs = vertical_gradient("body", [(0, shade(TEAL, 0.15)), (1, shade(TEAL, -0.12))])
    body = raised_body(1, 1, 70, 28, 8, "body")
    # The arrow in the right inset the title leaves free.
    body += ('<path d="M56 10 L64 15 L56 20 Z" fill="#FFFFFF" opacity="0.9"/>\n')
    return document(72, 32, body, defs)


def clear_button():
    body = '<circle cx="15" cy="15" r="11" fill="%s" opacity="0.45"/>\n' % INK
    body += ('<path d="M10.5 10.5 L19.5 19.5 M19.5 10.5 L10.5 19.5" stroke="#FFFFFF" stroke-width="2.4" '
             'stroke-linecap="round"/>\n')
    return document(30, 30, body)


def result_mark(kind):
    colour = TEAL if kind == "check" else CORAL
    body = '<circle cx="18.5" cy="18.5" r="16.5" fill="%s"/>\n' % colour
    body += '<circle cx="18.5" cy="18.5" r="16" fill="none" stroke="#FFFFFF" stroke-width="2"/>\n'
    if kind == "check":
        body += ('<path d="M10.5 19 L16 24.5 L27 13" fill="none" stroke="#FFFFFF" stroke-width="3.5" '
                 'stroke-linecap="round" stroke-linejoin="round"/>\n')
    else:
        body += ('<path d="M12.5 12.5 L24.5 24.5 M24.5 12.5 L12.5 24.5" stroke="#FFFFFF" stroke-width="3.5" '
                 'stroke-linecap="round"/>\n')
    return document(37, 37, body)


def placeholder(size):
    s = size
    body = rect(0, 0, s, s, shade(PAPER, -0.06)) + outline(0, 0, s, s, 0, 0.2)
    # A picture frame drawn in faint lines: the photo is on its way.
    body += ('<path d="M%g %g H%g V%g H%g Z" fill="none" stroke="%s" stroke-opacity="0.3" stroke-width="2" '
             'stroke-linejoin="round"/>\n' % (s * 0.22, s * 0.28, s * 0.78, s * 0.72, s * 0.22, INK))
    body += ('<path d="M%g %g L%g %g L%g %g L%g %g" fill="none" stroke="%s" stroke-opacity="0.3" stroke-width="2" '
             'stroke-linejoin="round"/>\n' % (s * 0.26, s * 0.66, s * 0.42, s * 0.48, s * 0.55, s * 0.6, s * 0.74,
                                            s * 0.42, INK))
    body += '<circle cx="%g" cy="%g" r="%g" fill="%s" fill-opacity="0.3"/>\n' % (s * 0.64, s * 0.4, s * 0.05, INK)
    return document(s, s, body)


def selected_overlay():
    body = rect(0, 0, 75, 75, "#FFFFFF", 0, 'opacity="0.35"')
    body += '<rect x="1.5" y="1.5" width="72" height="72" fill="none" stroke="%s" stroke-width="3"/>\n' % TEAL
    body += '<circle cx="61" cy="61" r="10" fill="%s"/>\n' % TEAL
    body += ('<path d="M56 61 L59.5 64.5 L66 57.5" fill="none" stroke="#FFFFFF" stroke-width="2.5" '
             'stroke-linecap="round" stroke-linejoin="round"/>\n')
    return document(75, 75, body)


def unselected_mark():
    body = '<circle cx="11.5" cy="11.5" r="9.5" fill="#FFFFFF" stroke="%s" stroke-opacity="0.35" stroke-width="1.5"/>\n' % INK
    return document(23, 23, body)


def page_arrow():
    body = ('<path d="M12 8 L19 15 L12 22" fill="none" stroke="%s" stroke-opacity="0.5" stroke-width="3" '
            'stroke-linecap="round" stroke-linejoin="round"/>\n' % INK)
    return document(30, 30, body)


def radio_mark(selected):
    """A round radio mark of the forms' choices (22 x 22): an empty ring, or the ring with a teal dot."""
    body = '<circle cx="11" cy="12" r="8.5" fill="%s" opacity="0.18"/>\n' % INK
    body += '<circle cx="11" cy="11" r="8.5" fill="#FFFFFF" stroke="%s" stroke-opacity="0.45" stroke-width="1.5"/>\n' % INK
    if selected:
        body += '<circle cx="11" cy="11" r="5" fill="%s"/>\n' % TEAL
        body += '<circle cx="10" cy="9.8" r="1.6" fill="#FFFFFF" opacity="0.6"/>\n'
    return document(22, 22, body)


def row_check():
    """The mark of a chosen row in a multiple-choice picker (22 x 22)."""
    body = ('<path d="M4.5 11.5 L9 16 L17.5 6.5" fill="none" stroke="%s" stroke-width="3" '
            'stroke-linecap="round" stroke-linejoin="round"/>\n' % TEAL)
    return document(22, 22, body)


def set_check():
    """The mark of a chosen set, group or tag in the photo service's lists (23 x 23): the empty ring of
    "unselected" filled teal, with a white tick."""
    body = '<circle cx="11.5" cy="11.5" r="9.5" fill="%s" stroke="%s" stroke-opacity="0.35" stroke-width="1.5"/>\n' % (
        TEAL, INK)
    body += ('<path d="M7 11.8 L10.2 15 L16 8.5" fill="none" stroke="#FFFFFF" stroke-width="2.4" '
             'stroke-linecap="round" stroke-linejoin="round"/>\n')
    return document(23, 23, body)


def search_strip():
    """The backdrop of the tag list's search strip (320 x 45), a light band under the bar."""
    defs = vertical_gradient("strip", [(0, shade(PAPER, -0.04)), (1, shade(PAPER, -0.12))])
    body = rect(0, 0, 320, 45, "url(#strip)") + rect(0, 44, 320, 1, INK, 0, 'opacity="0.18"')
    return document(320, 45, body, defs)


def search_input():
    """The search field's well (31 x 30: two 15-point ends and the one column between them that is
    stretched): a white pill."""
    body = rect(0.75, 0.75, 29.5, 28.5, "#FFFFFF", 14.25) + outline(0.75, 0.75, 29.5, 28.5, 14.25, 0.3)
    return document(31, 30, body)


def add_tag_button():
    """The tag list's add button (31 x 31): a teal disc with a white plus."""
    body = '<circle cx="15.5" cy="16.5" r="13.5" fill="%s" opacity="0.25"/>\n' % INK
    body += '<circle cx="15.5" cy="15.5" r="13.5" fill="%s"/>\n' % TEAL
    body += ('<path d="M15.5 9 V22 M9 15.5 H22" fill="none" stroke="#FFFFFF" stroke-width="3" '
             'stroke-linecap="round"/>\n')
    return document(31, 31, body)


def facebook_icon():
    """The sign-in panel's icon, drawn at twice the size the panel shows it (it halves the icon's art)."""
    body = rect(0, 0, 32, 32, "#3B5998", 6) + outline(0, 0, 32, 32, 6, 0.6)
    body += text(17, 27, "f", 26, "#FFFFFF", "bold", "middle")
    return document(32, 32, body)


# The image hosts of the Twitter view: a row picture each, our own lettering.
HOSTS = [("mobypicture", "#2E7BB4"), ("twitpic", SKY), ("yfrog", "#7B3F98")]


def host_row(name, colour):
    body = rect(2, 4, 24, 24, colour, 6) + outline(2, 4, 24, 24, 6, 0.3)
    body += text(14, 21, name[0].upper(), 14, "#FFFFFF", "bold", "middle")
    body += text(34, 22, name, 15, INK, "bold")
    return document(150, 32, body)


def write_all(folder, write):
    for name, colour, letters, title in BACKGROUNDS:
        write(folder, name, background(colour, letters, title))
    write(folder, "closeButton", close_button())
    write(folder, "sendButton", send_button())
    write(folder, "contentClearButton", clear_button())
    write(folder, "checkmark", result_mark("check"))
    write(folder, "errormark", result_mark("error"))
    write(folder, "noimage75", placeholder(75))
    write(folder, "noimage", placeholder(72))
    write(folder, "Overlay", selected_overlay())
    write(folder, "unselected", unselected_mark())
    write(folder, "pagearrowgrey", page_arrow())
    write(folder, "fbicon", facebook_icon())
    write(folder, "nonePublic", radio_mark(False))
    write(folder, "checkPublic", radio_mark(True))
    write(folder, "checkRow", row_check())
    write(folder, "checkset", set_check())
    write(folder, "bgSearch", search_strip())
    write(folder, "inputSearch", search_input())
    write(folder, "addTag", add_tag_button())
    for name, colour in HOSTS:
        write(folder, name, host_row(name, colour))
