#!/usr/bin/env bash
# A Debian 12 amd64 root beside the host, for what cannot be installed next to the 32-bit
# Octave: OpenCV (python3-opencv) for the comparison benchmark, and a 64-bit Octave
# toolchain. Run as root.
#
#   tools/amd64-root.sh ensure                  make the root unless it is there and current
#   tools/amd64-root.sh run [DIR] -- CMD ARG... run CMD in the root, in DIR (default: this
#                                               project), bind-mounted at the same path;
#                                               EPIPOLAR_AMD64_HIDE=FOLDER hides FOLDER of
#                                               the root from CMD (an empty one in its place)
#   tools/amd64-root.sh path                    print where the root is
#
# The root lives outside the build tree, in EPIPOLAR_AMD64_ROOT (default
# /var/cache/epipolar/amd64-root), so a fresh clone reuses it. It is made with mmdebstrap
# from the machine's own apt sources, into a temporary folder renamed at the end: an
# interrupted run never leaves a half root. A stamp file in the root records the package
# list and the sources; when either changes, the root is made anew.
set -euo pipefail

ROOT=${EPIPOLAR_AMD64_ROOT:-/var/cache/epipolar/amd64-root}
PROJECT=$(cd "$(dirname "$0")/.." && pwd)
STAMP=.epipolar-amd64-root
PACKAGES=(
  octave liboctave-dev g++ cmake make libgtest-dev libeigen3-dev gnuplot-nox
  python3-opencv python3-numpy
)

# The host's Debian sources as one-line "deb URI SUITE COMPONENTS" entries, read from
# /etc/apt/sources.list and /etc/apt/sources.list.d/ (one-line .list and deb822 .sources
# files; apt ignores other names, and so do we). Only suites of this release's codename
# are kept, so third-party repositories of the host stay out of the root.
host_sources() {
  local codename
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  {
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -f "$f" ] || continue
      # one-line format; options in brackets are dropped (the keys are the host's)
      sed -e 's/#.*//' -e 's/\[[^]]*\]//' "$f" |
        awk '$1 == "deb" && NF >= 4 { $1 = ""; print substr($0, 2) }'
    done
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      # deb822: stanzas separated by blank lines; one entry per URI and suite
      awk '
        function flush() {
          if (types ~ /(^| )deb( |$)/ && enabled != "no")
            for (i = 1; i <= nu; i++) for (j = 1; j <= ns; j++)
              print uris[i], suites[j], comps
          types = ""; enabled = ""; comps = ""; nu = 0; ns = 0
        }
        /^[ \t]*#/ { next }
        /^[ \t]*$/ { flush(); next }
        {
          key = tolower($1); sub(/:$/, "", key); $1 = ""; val = substr($0, 2)
          if (key == "types") types = val
          else if (key == "enabled") enabled = tolower(val)
          else if (key == "uris") nu = split(val, uris, " ")
          else if (key == "suites") ns = split(val, suites, " ")
          else if (key == "components") comps = val
        }
        END { flush() }' "$f"
    done
  } | awk -v c="$codename" '$2 == c || index($2, c "-") == 1' | sort -u
}

stamp_text() {
  printf 'packages: %s\n' "${PACKAGES[*]}"
  host_sources | sed 's/^/source: /'
}

ensure() {
  if [ -f "$ROOT/$STAMP" ] && [ "$(cat "$ROOT/$STAMP")" = "$(stamp_text)" ]; then
    return 0
  fi
  [ "$(id -u)" -eq 0 ] || { echo "amd64-root: run as root" >&2; exit 1; }
  local sources=() line
  while IFS= read -r line; do sources+=("deb $line"); done < <(host_sources)
  [ ${#sources[@]} -gt 0 ] || { echo "amd64-root: no Debian sources found" >&2; exit 1; }

  mkdir -p "$(dirname "$ROOT")"
  local tmp="$ROOT.tmp.$$" start=$SECONDS old
  for old in "$ROOT".tmp.*; do remove "$old"; done   # left over from an interrupted run
  trap 'remove "$tmp"' EXIT
  if ! command -v mmdebstrap > /dev/null; then  # a fresh machine: the tool itself first
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends mmdebstrap >&2
  fi
  echo "amd64-root: making $ROOT (${#sources[@]} sources, ${#PACKAGES[@]} packages)" >&2
  # in a mount namespace of its own: what mmdebstrap mounts while it works (/dev, /proc,
  # /sys in the new root) never shows on the host and goes when it ends, however it ends
  unshare --mount --propagation private -- \
  mmdebstrap --quiet --mode=root --architectures=amd64 --variant=apt \
    --include="$(IFS=,; echo "${PACKAGES[*]}")" \
    --aptopt='Acquire::Retries "3"' \
    "$(. /etc/os-release && echo "$VERSION_CODENAME")" "$tmp" "${sources[@]}"
  stamp_text > "$tmp/$STAMP"
  # swap in the new root; an old one is removed only once the new one is in place
  if [ -e "$ROOT" ]; then mv "$ROOT" "$ROOT.old.$$"; fi
  mv "$tmp" "$ROOT"
  trap - EXIT
  remove "$ROOT.old.$$"
  echo "amd64-root: made in $((SECONDS - start)) s, $(du -sh "$ROOT" | cut -f1)" >&2
}

# Removes a folder of ours, never through a mount point: a folder with anything mounted
# under it is left alone.
remove() {
  [ -e "$1" ] || return 0
  if grep -q " $1[/ ]" /proc/mounts; then
    echo "amd64-root: $1 has mounts under it; not removed" >&2
    return 0
  fi
  rm -rf --one-file-system "$1"
}

# Runs CMD inside the root, in a private mount namespace: the bind mounts and /proc exist
# only for the namespace, which ends with the command, so nothing stays mounted.
run() {
  local dir=$PROJECT
  if [ $# -gt 0 ] && [ "$1" != "--" ]; then dir=$(cd "$1" && pwd); shift; fi
  [ "${1:-}" = "--" ] && shift
  [ $# -gt 0 ] || { echo "usage: $0 run [DIR] -- CMD ARG..." >&2; exit 2; }
  ensure
  # the mount point inside the root; the folders made for it are removed after the run
  local made=""
  if [ ! -d "$ROOT$dir" ]; then
    made=$dir
    while [ ! -d "$ROOT$(dirname "$made")" ]; do made=$(dirname "$made"); done
  fi
  mkdir -p "$ROOT$dir"
  local status=0
  unshare --mount --propagation private -- /bin/sh -c '
    set -e
    root=$1 dir=$2 hide=$3; shift 3
    mount --rbind /dev "$root/dev"
    mount -t proc proc "$root/proc"
    mount --bind "$dir" "$root$dir"
    if [ -n "$hide" ]; then mount -t tmpfs -o ro,size=4k none "$root$hide"; fi
    exec chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" \
      PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
      /bin/sh -c "cd \"\$0\" && exec \"\$@\"" "$dir" "$@"
  ' sh "$ROOT" "$dir" "${EPIPOLAR_AMD64_HIDE:-}" "$@" || status=$?
  if grep -q " $ROOT[/ ]" /proc/mounts; then
    echo "amd64-root: something is still mounted under $ROOT" >&2
    exit 1
  fi
  local d=$dir
  while [ -n "$made" ] && rmdir "$ROOT$d" 2> /dev/null && [ "$d" != "$made" ]; do
    d=$(dirname "$d")
  done
  return $status
}

case "${1:-}" in
  ensure) ensure ;;
  run) shift; run "$@" ;;
  path) echo "$ROOT" ;;
  *) echo "usage: $0 ensure | run [DIR] -- CMD ARG... | path" >&2; exit 2 ;;
esac
