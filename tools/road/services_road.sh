# shellcheck shell=bash disable=SC2154  # root, build, scratch, out and the road's helpers come from scripts/road
# The web services' stretch of scripts/road (scripts/road --services), sourced by it once the fresh data
# folder and the Pictures folder are ready: a collage made and taken to Share, then two services walked by
# hand as a person would, one of each kind of sign-in: Tumblr (OAuth 1.0, granted in the browser) and
# WordPress (the user name and password typed into the form, metaWeblog over XML-RPC). For each: its button,
# the sign-in, the form typed, a choice from a list, the send, the success mark, and the grid again.
#
# The services are the loopback fake of the services road test (tests/app/services, here as the program
# services_fake_server) with the standard OAuth provider behind it; it points every service host setting at
# itself in the fresh data folder before the application starts, and every other setting keeps its
# default. The desktop's browser, in the road's own settings, is tools/road/road_browser.py: it grants the
# sign-in as the person would in the browser.

fake_log="$scratch/fake.log"
export ROAD_BROWSER_LOG="$scratch/browser.log"
: >"$ROAD_BROWSER_LOG"

# The browser: the handler of web addresses in the road's own desktop settings.
mkdir -p "$XDG_DATA_HOME/applications"
cat >"$XDG_DATA_HOME/applications/road-browser.desktop" <<EOF
[Desktop Entry]
Type=Application
Name=Road browser
Exec=/usr/bin/python3 $root/tools/road/road_browser.py %u
MimeType=x-scheme-handler/http;x-scheme-handler/https;
NoDisplay=true
EOF
cat >"$XDG_CONFIG_HOME/mimeapps.list" <<EOF
[Default Applications]
x-scheme-handler/http=road-browser.desktop
x-scheme-handler/https=road-browser.desktop
EOF

# The fake reads its input from a pipe the road holds open: it ends when the road closes it (or ends).
mkfifo "$scratch/fake.input"
"$build/tests/services_fake_server" <"$scratch/fake.input" >"$fake_log" 2>&1 &
fake_pid=$!
exec {fake_input}>"$scratch/fake.input"
fake_ready() {
  kill -0 "$fake_pid" 2>/dev/null || { cat "$fake_log" >&2; fail "the services' fake ended"; }
  grep -q '^url ' "$fake_log"
}
for ((tenth = 0; tenth < 300; ++tenth)); do
  fake_ready && break
  sleep 0.1
done
fake_ready || fail "the services' fake did not start within 30 s"
fake_url=$(sed -n 's/^url //p' "$fake_log")
echo "road: the services' fake serves at $fake_url"

# fake_saw ROUTE: the fake has answered a request it took by that route ("path:/P", "xmlrpc:NAME").
fake_saw() { grep -q " $1\$" "$fake_log"; }
# browser_landed: the browser has followed the sign-in page back to the application's own address.
browser_landed() {
  grep -q '^failed' "$ROAD_BROWSER_LOG" && fail "the browser: $(cat "$ROAD_BROWSER_LOG")"
  grep -q '^landed 200 http://127.0.0.1:' "$ROAD_BROWSER_LOG" && ! grep -q "^landed 200 $fake_url" "$ROAD_BROWSER_LOG"
}

# Points of the controls the stretch uses (the window shows a 320 x 480 point screen).
shake_share=(235 452)
tumblr_button=(82 243) wordpress_button=(236 243)
send_button=(259 32) form_top=(12 70)

# --- a collage, taken to Share ---
start_app
sleep 3  # the home screen's intro
shot home
tap 85 353 && sleep 1  # the Multi theme
shot start-notice
tap 160 240 && sleep 3  # "Touch to start"; the tip shows, then the source menu opens
shot source-menu
tap 160 162 && sleep 1
shot album-list
tap 160 127 && sleep 1
shot album
tap 41 85
tap 120 85
shot two-picked
tap 290 22 && sleep 3  # Done
shot tray
key ctrl+s && sleep 2
shot shaken
tap "${shake_share[@]}" && sleep 2
shot share
grid_shot=$last_shot

# mark_shown: the overlay shows the success mark (its teal tick where the overlay puts it; the spinner
# that turns while the post goes is white on grey).
mark_shown() {
  local r g b
  IFS=, read -r r g b <<<"$(pixel 155 125 "$(peek)")"
  ((r < 90 && g > 140 && b > 130))
}
# grid_is_back: the screen is the services' grid as it was before any service opened.
grid_is_back() { [[ $(differing_pixels "$grid_shot" "$(peek)") == 0 ]]; }

# sent_and_back NAME ROUTE: the send tapped; the fake takes the post by that route, the success mark shows,
# then the service's screen goes and the grid is back as it was.
sent_and_back() {
  tap "${send_button[@]}"
  wait_for 30 "$1's post reaching the service" fake_saw "$2"
  wait_for 10 "the success mark after $1's post" mark_shown
  # The mark lasts two seconds: the picture that showed it is the step's.
  shot "$1-sent-mark" changed "$scratch/peek.png"
  wait_for 15 "the grid after $1's post" grid_is_back
  shot "$1-back-at-the-grid"
}

# --- Tumblr: signed in in the browser, a caption typed, sent ---
tap "${tumblr_button[@]}" && sleep 2
shot tumblr
tap 160 244  # Sign In
wait_for 30 "the browser's sign-in" browser_landed
wait_for 30 "the blog list" fake_saw "path:/tumblr/v2/user/info"
sleep 2
shot tumblr-signed-in
tap 200 105 && sleep 0.5  # the caption
key End
xdotool key --delay 30 --repeat 40 BackSpace
type_text "Our spring quilt, fresh from the frame"
shot tumblr-caption-typed
sent_and_back tumblr "path:/tumblr/v2/blog/quilts.tumblr.com/post"

# --- WordPress: the login and the blog's address typed, a category, sent ---
# type_into NAME X Y TEXT: the field at the point tapped and the text typed at its end. The keyboard is put
# away first by a tap on the form's empty top, as it covers the lower fields.
type_into() {
  tap "${form_top[@]}"
  tap "$2" "$3"
  key End
  type_text "$4"
  shot "wordpress-$1-typed"
}
tap "${wordpress_button[@]}" && sleep 2
shot wordpress
type_into title 200 100 "Spring quilt"
type_into user-name 200 335 "quilt_maker"
type_into password 200 369 "wp-pass word"
# After the "http://" the field holds.
type_into blog-address 200 404 "${fake_url#http://}/wordpress"
tap "${form_top[@]}"
tap 280 264  # the categories
wait_for 30 "the blog's categories" fake_saw "xmlrpc:metaWeblog.getCategories"
sleep 1
shot wordpress-categories
tap 160 125 && sleep 1  # "Travel"
shot wordpress-category-chosen
sent_and_back wordpress "xmlrpc:metaWeblog.newPost"

# --- the end: the application quits, the fake had every signed call from a known consumer and token ---
key ctrl+q
wait_for_exit
exec {fake_input}>&-
wait "$fake_pid" || fail "the services' fake ended with status $?"
fake_pid=""
grep '^refused ' "$fake_log" >&2 && fail "the provider refused signed calls (above)"
echo "road: all $steps steps done in $SECONDS s; screenshots in $out"
