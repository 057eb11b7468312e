#!/usr/bin/env bash
# picture_file_test.sh PROGRAM REFERENCE_DIR: the picture program's file. It is written whole or not at all:
# a failed write (no folder, a full device, a file size limit), a kill in the middle of writing or a second
# writer never leaves a partial picture or loses the old one, and every failure says where and why with a
# non-zero status. Pipes and devices are written directly, a link keeps pointing at the new picture.
set -uo pipefail
prog=$(realpath "$1") refs=$(realpath "$2")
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

# Killed while writing (its temporary file is there): the old picture stays whole.
caught=0
for try in 1 2 3 4 5; do
    env -u DISPLAY TIDALSCOPE_PNG=old.png TIDALSCOPE_KEYS=2 "$prog" -geometry 4096x4096 >/dev/null 2>&1 &
    pid=$!
    while kill -0 $pid 2>/dev/null && ! leftovers .; do :; done
    leftovers . && kill -KILL $pid 2>/dev/null && caught=1
    wait $pid 2>/dev/null
    rm -f old.png.*
    cmp -s old.png "$refs/start.png" || { bad "killed while writing: the old picture was changed"; break; }
    [ $caught = 0 ] || break
done
[ $caught = 1 ] || bad "the program was never caught writing"

# Two writers at once: both succeed, and the file is one of their pictures, whole.
draw two.png 2 &
draw two.png "" &
wait %1 && wait %2 || bad "two writers: one failed"
is_picture two.png "$refs/view2.png" || is_picture two.png "$refs/start.png" || bad "two writers: a mixed file"
! leftovers . || bad "two writers: a temporary file was left"

# A pipe and a link: the pipe is written, not replaced; the link keeps pointing at the new picture.
mkfifo pipe
cat pipe >piped.png &
draw pipe 2 || { bad "pipe: $(cat err)"; timeout 5 sh -c ': >pipe'; }
wait $! && [ -p pipe ] && is_picture piped.png "$refs/view2.png" || bad "pipe: not the picture, or replaced"
cp "$refs/start.png" target.png && ln -s target.png link.png
draw link.png 2 || bad "link: $(cat err)"
[ -L link.png ] && is_picture target.png "$refs/view2.png" || bad "link: replaced, or the target not written"

# A new file gets the umask's mode, a replaced file keeps its own.
(umask 027 && draw new.png "") && [ "$(stat -c %a new.png)" = 640 ] || bad "new file: mode $(stat -c %a new.png)"
chmod 604 new.png && draw new.png 2 && [ "$(stat -c %a new.png)" = 604 ] || bad "replaced: mode $(stat -c %a new.png)"

exit $fail
