#!/usr/bin/env bash
# picture_file_test.sh PROGRAM REFERENCE_DIR WRITE_STOP: the picture program's file. It is written whole or
# not at all: a failed write (no folder, a full device, a file size limit), a kill in the middle of writing
# or a second writer never leaves a partial picture or loses the old one, and every failure says where and
# why with a non-zero status. A kill leaves nothing behind, or, on a file system without nameless files, a
# file that the next run removes. Pipes and devices are written directly, and standard output holds the
# picture alone; a link keeps pointing at the new picture, also one that pointed nowhere. WRITE_STOP is the
# library preloaded to stop the program in the middle of its picture (write_stop.cpp).
set -uo pipefail
prog=$(realpath "$1") refs=$(realpath "$2") shim=$(realpath "$3")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
bad() { echo "FAIL: $*" >&2; fail=1; }
cd "$tmp" || exit 1

# draw PATH KEYS [ARGS...]: the program with no display; its stderr in err, its status returned
draw() {
    local path=$1 keys=$2
    shift 2
    env -u DISPLAY TIDALSCOPE_PNG="$path" TIDALSCOPE_KEYS="$keys" "$prog" "$@" >/dev/null 2>"$tmp/err"
}
is_picture() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
# leftovers FOLDER: temporary pictures left beside the target
leftovers() { find "$1" -maxdepth 1 -name '*.png.*' | grep -q .; }

cp "$refs/start.png" old.png

# failed FAILURE PATH REASON [KEYS]: status 1, one line naming the path and the system's reason
failed() {
    local what=$1 path=$2 reason=$3
    draw "$path" "${4:-}"
    local status=$?
    [ $status -eq 1 ] || bad "$what: status $status"
    [ "$(wc -l <"$tmp/err")" -eq 1 ] && grep -qF "cannot write the picture to '$path': $reason" "$tmp/err" ||
        bad "$what said: $(cat "$tmp/err")"
}
failed "no such folder" /nonexistent/f.png "No such file or directory"
failed "a full device" /dev/full "No space left on device"
mkdir sub && failed "a folder in the way" sub "Is a directory"

# A file size limit stops the write half-way: the old picture stays whole, no temporary file is left.
(ulimit -f 8 && draw old.png 2) # 8 KiB, half of the picture
status=$?
[ $status -eq 1 ] && grep -qF "cannot write the picture to 'old.png': File too large" err ||
    bad "size limit: status $status, said $(cat err)"
cmp -s old.png "$refs/start.png" || bad "size limit: the old picture was changed"
! leftovers . || bad "size limit: a temporary file was left: $(ls)"

# stopped [NO_TMPFILE]: the program drawing a 4096 x 4096 picture into old.png, in the background with its
# pid in pid, stopped by itself in the middle of the picture (1: as on a file system without nameless files).
stopped() {
    env -u DISPLAY LD_PRELOAD="$shim" WRITE_STOP_AFTER=16384 WRITE_NO_TMPFILE="${1:-0}" TIDALSCOPE_PNG=old.png \
        TIDALSCOPE_KEYS=2 "$prog" -geometry 4096x4096 >/dev/null 2>"$tmp/err" &
    pid=$!
    local s limit=$((SECONDS + 60))
    # the state it is in: stopped (T), or ended without stopping (Z); a minute is far more than it needs
    while s=$(sed 's/.*) //' /proc/$pid/stat 2>/dev/null | cut -c1) && [ "$s" != T ] && [ "$s" != Z ] &&
        [ $SECONDS -lt $limit ]; do
        sleep 0.01
    done
    [ "$s" = T ] || bad "the program never stopped in the middle of its picture: $(cat "$tmp/err")"
}
# ended PID: its status, once it has ended
ended() {
    kill -CONT "$1" 2>/dev/null
    wait "$1" 2>/dev/null
}

# Killed while writing: the old picture stays whole, and nothing is left beside it.
stopped
kill -KILL $pid
ended $pid
cmp -s old.png "$refs/start.png" || bad "killed while writing: the old picture was changed"
! leftovers . || bad "killed while writing: a partial picture was left: $(ls)"

# Without nameless files the picture has a name while it is written. Another run leaves it to its live
# writer, which then finishes; once its writer is killed, the next run removes it.
stopped 1
leftovers . || bad "no nameless files: no picture on its way beside the target: $(ls)"
draw old.png "" || bad "a second writer: $(cat err)"
leftovers . || bad "a second writer removed the picture of a live one"
ended $pid || bad "a writer that was waited for: status $?: $(cat err)"
[ "$(identify -format %wx%h old.png)" = 4096x4096 ] || bad "a writer that was waited for: its picture is not there"
! leftovers . || bad "a writer that was waited for: a file was left: $(ls)"
cp "$refs/start.png" old.png
stopped 1
kill -KILL $pid
ended $pid
cmp -s old.png "$refs/start.png" || bad "killed without nameless files: the old picture was changed"
leftovers . || bad "killed without nameless files: its picture on the way is gone before the next run"
draw old.png 2 && is_picture old.png "$refs/view2.png" || bad "after a kill: the next picture: $(cat err)"
! leftovers . || bad "after a kill: the next run left the killed writer's file: $(ls)"
cp "$refs/start.png" old.png

# Only such files of this target are removed: a name of the same form with no writer goes, other names stay.
mkdir beside && touch beside/old.png.tidalscope-99999 beside/old.png.tidalscope-notes beside/old.png.tidalscope- \
    beside/new.png.tidalscope-5 beside/old.png.12345
draw beside/old.png "" || bad "beside other files: $(cat err)"
[ "$(cd beside && echo *)" = "new.png.tidalscope-5 old.png old.png.12345 old.png.tidalscope- old.png.tidalscope-notes" ] ||
    bad "beside other files: left $(cd beside && echo *)"

# Two writers at once: both succeed, and the file is one of their pictures, whole.
draw two.png 2 &
draw two.png "" &
wait %1 && wait %2 || bad "two writers: one failed"
is_picture two.png "$refs/view2.png" || is_picture two.png "$refs/start.png" || bad "two writers: a mixed file"
! leftovers . || bad "two writers: a temporary file was left"

# A pipe is written, not replaced. A reader that gets nothing (the pipe was replaced) is ended here.
mkfifo pipe
cat pipe >piped.png &
reader=$!
draw pipe 2 || bad "pipe: $(cat err)"
if [ -p pipe ]; then
    wait $reader && is_picture piped.png "$refs/view2.png" || bad "pipe: not the picture"
else
    bad "pipe: replaced by a file"
    kill $reader
fi

# Standard output as the target, a pipe or a file: the picture alone on it, the help on standard error.
env -u DISPLAY TIDALSCOPE_PNG=/dev/stdout TIDALSCOPE_KEYS=2 "$prog" 2>err | cat >stdout.png
[ "$(grep -c . err)" -eq 4 ] && grep -q "^Press ESC key to close the window$" err ||
    bad "standard output, a pipe: the help is not on standard error: $(cat err)"
draw file.png 2 && is_picture file.png "$refs/view2.png" || bad "file.png: $(cat err)"
cmp -s stdout.png file.png || bad "standard output, a pipe: not the picture alone ($(wc -c <stdout.png) bytes)"
env -u DISPLAY TIDALSCOPE_PNG=/dev/stdout TIDALSCOPE_KEYS=2 "$prog" >stdout.png 2>err
cmp -s stdout.png file.png || bad "standard output, a file: not the picture alone ($(wc -c <stdout.png) bytes)"

# Links, one that points nowhere among them: the link stays, and the file at its end is written. A link
# into a missing folder, or a loop of links, is refused with the reason.
cp "$refs/start.png" target.png && ln -s target.png link.png
mkdir -p in && ln -s ../made.png in/up.png && ln -s in/up.png chain.png && ln -s "$tmp/absent.png" far.png
for l in link.png:target.png chain.png:made.png far.png:absent.png; do
    draw "${l%%:*}" 2 || bad "link ${l%%:*}: $(cat err)"
    [ -L "${l%%:*}" ] && is_picture "${l#*:}" "$refs/view2.png" || bad "link ${l%%:*}: replaced, or ${l#*:} not written"
done
ln -s /nonexistent/x.png nowhere.png && ln -s loop2.png loop1.png && ln -s loop1.png loop2.png
failed "a link into no folder" nowhere.png "No such file or directory"
failed "a loop of links" loop1.png "Too many levels of symbolic links"
[ -L nowhere.png ] && [ -L loop1.png ] || bad "a refused link was replaced"

# A new file gets the umask's mode, a replaced file keeps its own.
(umask 027 && draw new.png "") && [ "$(stat -c %a new.png)" = 640 ] || bad "new file: mode $(stat -c %a new.png)"
chmod 604 new.png && draw new.png 2 && [ "$(stat -c %a new.png)" = 604 ] || bad "replaced: mode $(stat -c %a new.png)"

exit $fail
