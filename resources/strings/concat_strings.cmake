# Joins the fragments of one language's strings table (one file per screen, so that screens never edit the same
# file) into <bundle>/<language>.lproj/Localizable.strings. Called with -DOUT=<file> -DFRAGMENTS=<a;b;...>.
file(WRITE "${OUT}.tmp" "")
foreach(fragment IN LISTS FRAGMENTS)
  file(READ "${fragment}" text)
  file(APPEND "${OUT}.tmp" "${text}\n")
endforeach()
file(RENAME "${OUT}.tmp" "${OUT}")
