#!/usr/bin/env bash
# Checks that .m files stay in the syntax MATLAB and Octave share: flags Octave-only forms
# (# comments, !, ++ and +=, double-quoted strings, endfunction and kin, default argument
# values, chained indexing of a call's result, assignment inside a condition, printf and
# stderr, columns and rows, line breaks inside parentheses without ...) and any use of the
# global random generators, which the examples leave to the caller. A file must also open
# with its help text in % comments. A grep-level check, not a parser: single-quoted strings
# and % comments are blanked first, so their text cannot trigger it.
# Usage: check-matlab-syntax.sh <file.m>...
set -u
failures=0

for file in "$@"; do
  # Blank the single-quoted strings: a quote opens one unless it follows a name, a closing
  # bracket, a dot or another quote (then it transposes).
  text=$(sed -E "s/(^|[^]A-Za-z0-9_)}.'])'([^']|'')*'/\1''/g" "$file")
  report() {      # <line numbers> <what>
    local n
    for n in $1; do
      echo "$file:$n: $2: $(sed -n "${n}p" "$file")"
      failures=$((failures + 1))
    done
  }
  lines() { grep -nE -- "$1" <<<"$2" | cut -d: -f1; }

  # A double quote before any comment opens a string; then, with those blanked too, a #
  # before any % opens a comment. What follows either comment sign is not code.
  report "$(lines '^[^%#]*"' "$text")" 'double-quoted string (use single quotes)'
  text=$(sed -E 's/"([^"\\]|\\.)*"/""/g' <<<"$text")
  report "$(lines '^[^%]*#' "$text")" '# comment (use %)'
  code=$(sed -E 's/[%#].*//' <<<"$text")

  report "$(lines '!' "$code")" '! or != (use ~ or ~=)'
  report "$(lines '\+\+|--|[-+*/^]=|\*\*' "$code")" '++, --, op= or ** (write it out)'
  report "$(lines '\<(endfunction|endif|endfor|endwhile|endswitch|end_try_catch|end_unwind_protect|unwind_protect|do|until)\>' "$code")" \
    'Octave-only block keyword (use end)'
  report "$(lines '\<(printf|puts|fputs|fdisp|stdout|stderr)\>' "$code")" \
    'printf or stdout/stderr (use fprintf, with 1 or 2)'
  report "$(lines '\<(columns|rows)\>' "$code")" 'columns or rows (use size)'
  report "$(lines '\<(rand|randn|randi|randperm|randg|rande|rng)\>' "$code")" \
    'global random generator (use local_random)'
  report "$(lines '[])}][[:space:]]*\(' "$code")" 'chained indexing (name the intermediate)'
  report "$(lines '^[[:space:]]*function\>[^(]*\([^)]*=' "$code")" \
    'default argument value (use nargin)'
  report "$(lines '\([[:space:]]*[A-Za-z_][A-Za-z0-9_]*[[:space:]]*=[^=]' "$code")" \
    'assignment inside an expression'
  report "$(lines '\\[[:space:]]*$' "$code")" 'backslash continuation (use ...)'
  # A statement whose parentheses are still open at a line end needs ... to go on.
  report "$(awk '{ line = $0; depth += gsub(/\(/, "", line) - gsub(/\)/, "", line)
                   if ($0 !~ /\.\.\.[[:space:]]*$/) { if (depth != 0) print NR; depth = 0 } }' \
            <<<"$code")" 'line break inside parentheses without ...'

  head -n 1 "$file" | grep -q '^%' || report 1 'the file does not open with its help in % comments'
done

if [ "$failures" -gt 0 ]; then
  echo "$failures construct(s) MATLAB does not read"
  exit 1
fi
echo "checked $# file(s)"
