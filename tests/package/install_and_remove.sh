#!/usr/bin/env bash
# `cmake --install` into prefixes of one's own and removing it again, as the README tells: the files land where
# the package puts them, the prefix's file-type and menu databases learn about the editor and forget it again,
# and removal leaves no folder the install created behind, while everything that was there before stays.
# Installs as the component "Unspecified" (every rule of the project), so that the manifest it writes is not
# the build's own install_manifest.txt, which a user's install may have written.
# Usage: install_and_remove.sh BUILD_DIR PACKAGED_FILES WORK_DIR
# PACKAGED_FILES lists the package's files, one absolute path a line, as installed under /usr.
set -euo pipefail
build=$1
packaged=$2
work=$3
manifest=$build/install_manifest_Unspecified.txt
record=$build/install_folders_Unspecified.txt
type=application/x-nes-rom
entry=org.varnel.DungeonEditor.desktop

fail() {
    echo "install_and_remove: FAILED: $*" >&2
    exit 1
}
install_into() {
    cmake --install "$build" --component Unspecified --prefix "$1" >"$work/install.log" 2>&1 ||
        { cat "$work/install.log"; fail "cmake --install --prefix $1 failed"; }
}
remove() {
    cmake -DMANIFEST="$manifest" -P "$build/uninstall.cmake" >"$work/remove.log" 2>&1 ||
        { cat "$work/remove.log"; fail "removing the install failed"; }
}
registered() { # PREFIX: the databases there name the editor's file type and menu entry
    local prefix=$1
    grep -qxF "$type" "$prefix/share/mime/types" 2>/dev/null &&
        grep -qa "$type" "$prefix/share/mime/magic" &&
        [ -s "$prefix/share/mime/mime.cache" ] &&
        grep -qE "^$type=(.*;)?$entry;" "$prefix/share/applications/mimeinfo.cache" 2>/dev/null
}
mentioned() { # PREFIX: any database there still names the type or the entry
    grep -rqsF -e "$type" -e "$entry" "$1/share/mime" "$1/share/applications" --exclude='*.desktop' \
        --exclude-dir=packages
}

user_manifest=none
if [ -e "$build/install_manifest.txt" ]; then user_manifest=$(sha256sum <"$build/install_manifest.txt"); fi

# A prefix that does not exist yet, nor does its parent: the install creates both, and removal takes both.
parent=$work/fresh
prefix=$parent/prefix
install_into "$prefix"
grep -q "Registering" "$work/install.log" || fail "the install registered nothing: $(cat "$work/install.log")"
sed "s|^$prefix/|/usr/|" "$manifest" | sort >"$work/installed"
diff <(sort "$packaged") "$work/installed" || fail "the package and cmake --install put different files in place"
registered "$prefix" || fail "the databases under a fresh prefix do not name $type and $entry"
remove
[ ! -e "$parent" ] || { find "$parent" >&2; fail "removal left the folders above behind"; }
[ ! -e "$record" ] || fail "removal kept its record of folders although it removed them all"
remove # again: nothing left to do, and no error
[ ! -e "$parent" ] || fail "a second removal recreated something"

# A prefix shared with another program, installed into twice (as after a rebuild): removal takes the editor's
# files and the folders it created, and leaves the other program, its database entries and an empty folder
# that was there before.
prefix=$work/shared
mkdir -p "$prefix/bin" "$prefix/share/applications" "$prefix/share/mime/packages"
cat >"$prefix/share/applications/other.desktop" <<'ENTRY'
[Desktop Entry]
Type=Application
Name=Other
Exec=other %f
MimeType=text/x-other-thing;
ENTRY
cat >"$prefix/share/mime/packages/other.xml" <<'TYPE'
<?xml version="1.0" encoding="UTF-8"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="text/x-other-thing"><comment>Other thing</comment><glob pattern="*.other"/></mime-type>
</mime-info>
TYPE
update-mime-database "$prefix/share/mime" 2>/dev/null
update-desktop-database -q "$prefix/share/applications"
install_into "$prefix"
install_into "$prefix"
registered "$prefix" || fail "the databases under a shared prefix do not name $type and $entry"
grep -qxF text/x-other-thing "$prefix/share/mime/types" || fail "the install lost the other program's type"
remove
while IFS= read -r file; do
    [ ! -e "$file" ] || fail "removal left $file"
done <"$manifest"
[ -f "$prefix/share/applications/other.desktop" ] && [ -f "$prefix/share/mime/packages/other.xml" ] ||
    fail "removal took the other program's files"
! mentioned "$prefix" || fail "the databases still name the editor after removal"
grep -qxF text/x-other-thing "$prefix/share/mime/types" || fail "removal lost the other program's type"
grep -q '^text/x-other-thing=other.desktop;' "$prefix/share/applications/mimeinfo.cache" ||
    fail "removal lost the other program's menu entry"
empty=$(find "$prefix" -type d -empty)
[ "$empty" = "$prefix/bin" ] || fail "the empty folders after removal are not just the one there before: $empty"

# A staged install (the Debian package's kind) registers nothing and notes no folders: the system it lands on
# does that.
DESTDIR=$work/stage cmake --install "$build" --component Unspecified --prefix /usr >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "the staged install failed"; }
[ -f "$work/stage/usr/share/mime/packages/org.varnel.DungeonEditor.xml" ] || fail "the staged install is incomplete"
for generated in share/mime/mime.cache share/mime/types share/applications/mimeinfo.cache; do
    [ ! -e "$work/stage/usr/$generated" ] || fail "the staged install generated $generated"
done
[ ! -e "$record" ] || fail "the staged install noted folders to remove"
rm -rf "$work/stage" "$manifest"

if [ -e "$build/install_manifest.txt" ]; then
    [ "$(sha256sum <"$build/install_manifest.txt")" = "$user_manifest" ] || fail "the build's install_manifest.txt changed"
else
    [ "$user_manifest" = none ] || fail "the build's install_manifest.txt is gone"
fi
echo "install_and_remove: a fresh and a shared prefix registered and removed cleanly, a staged install left alone."
