# Sourced by the web build scripts: the settings Debian's emscripten 3.1.6 needs here.
# NodeSource's node does not look in /usr/share/nodejs, where Debian's acorn (used by emcc's
# optimizing link step) lives.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Per-user cache of the built libraries, shared by every clone on the machine.
export TG_WEB_CACHE=${TG_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tangrelle-web}
