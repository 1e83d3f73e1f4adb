// Builds the floor page (floor.c: SDL2 opening the canvas and clearing and presenting it every
// frame) with the game's emcc, link options and SDL2 web build, into build-web/floor with its
// precompressed files, so that it is served as the page is. Rebuilt when a source or this
// script is newer than the build, or the web libraries are others. Both benchmarks measure against this one build.
'use strict';
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const ROOT = path.resolve(__dirname, '..', '..', '..');
const FLOOR_DIR = path.join(ROOT, 'build-web', 'floor');

function buildFloor() {
  const out = path.join(FLOOR_DIR, 'index.html');
  const stamp = FLOOR_DIR + '-libraries.txt';   // which web libraries it was linked with
  const sources = ['floor.c', 'floor.html', 'build.js'].map((n) => path.join(__dirname, n));
  const env = { ...process.env, NODE_PATH: '/usr/share/nodejs' + (process.env.NODE_PATH ? ':' + process.env.NODE_PATH : '') };
  const prefix = execFileSync('bash', [path.join(ROOT, 'scripts', 'web', 'libs.sh'), '--print'], { env }).toString().trim();
  if (fs.existsSync(out) && fs.existsSync(stamp) && fs.readFileSync(stamp, 'utf8') === prefix &&
      sources.every((f) => fs.statSync(f).mtimeMs < fs.statSync(out).mtimeMs)) return FLOOR_DIR;
  fs.rmSync(FLOOR_DIR, { recursive: true, force: true });
  fs.mkdirSync(FLOOR_DIR, { recursive: true });
  const sdl = execFileSync('pkg-config', ['--cflags', '--libs', 'sdl2'],
    { env: { ...env, PKG_CONFIG_LIBDIR: path.join(prefix, 'lib', 'pkgconfig'), PKG_CONFIG_PATH: '' } })
    .toString().trim().split(/\s+/);
  // The game's link options (cmake/Web.cmake) that apply to a page without data.
  execFileSync('emcc', ['-Oz', '-flto', '-sENVIRONMENT=web', '-sMAX_WEBGL_VERSION=2', '-sMINIFY_HTML=0',
    '-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=["$autoResumeAudioContext","$dynCall"]',
    '--shell-file', sources[1], sources[0], ...sdl, '-o', out], { env, stdio: 'inherit' });
  for (const name of fs.readdirSync(FLOOR_DIR)) {
    if (/\.(gz|br)$/.test(name)) continue;
    const raw = fs.readFileSync(path.join(FLOOR_DIR, name));
    fs.writeFileSync(path.join(FLOOR_DIR, name + '.gz'), zlib.gzipSync(raw, { level: 9 }));
    fs.writeFileSync(path.join(FLOOR_DIR, name + '.br'),
      zlib.brotliCompressSync(raw, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }));
  }
  fs.writeFileSync(stamp, prefix);
  return FLOOR_DIR;
}

module.exports = { buildFloor, FLOOR_DIR };
