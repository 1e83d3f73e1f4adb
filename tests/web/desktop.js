// What firefox-esr and WebKitGTK need around them on a machine with no screen and no sound
// card: an Xvfb display (firefox has WebGL only with a display, even headless; MiniBrowser has
// no headless mode) and a PulseAudio null sink (without one, firefox's AudioContext never
// leaves "suspended"). Each is started here on what is free and ended by its own pid.
'use strict';
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

// A child process that goes with this process however the run ends; the function returned
// ends it (by its pid) and settles once it has gone.
const children = new Set();
process.once('exit', () => { for (const child of children) child.kill(); });

function ownChild(child) {
  children.add(child);
  child.once('exit', () => children.delete(child));
  return () => new Promise((resolve) => {
    if (child.exitCode !== null || child.signalCode !== null) return resolve();
    child.once('exit', resolve);
    child.kill();
  });
}

// Xvfb on the first free display number, which it picks itself and writes to fd 3.
async function startXvfb() {
  const child = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
    { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  const stop = ownChild(child);
  let log = '';
  child.stderr.on('data', (d) => { log += d; });
  const display = await new Promise((resolve, reject) => {
    let text = '';
    child.stdio[3].on('data', (d) => {
      text += d;
      if (text.includes('\n')) resolve(':' + text.trim());
    });
    child.once('error', reject);
    child.once('exit', (code) => reject(new Error(`Xvfb stopped (${code}): ${log.trim()}`)));
  });
  return { display, stop };
}

// A PulseAudio daemon of our own, with one null sink, on a socket in a new folder.
async function startPulse() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tangrelle-pulse-'));
  const socket = path.join(dir, 'native');
  const child = spawn('pulseaudio', ['--daemonize=no', '--exit-idle-time=-1', '-n', '--use-pid-file=no',
    '--load=module-null-sink sink_name=tests',
    `--load=module-native-protocol-unix socket=${socket} auth-anonymous=1`],
  { stdio: ['ignore', 'ignore', 'pipe'], env: { ...process.env, HOME: dir, XDG_RUNTIME_DIR: dir } });
  const stopChild = ownChild(child);
  let log = '';
  child.stderr.on('data', (d) => { log += d; });
  const stop = async () => { await stopChild(); fs.rmSync(dir, { recursive: true, force: true }); };
  for (let tries = 0; !fs.existsSync(socket); tries++) {
    if (child.exitCode !== null || tries > 100) {
      await stop();
      throw new Error('PulseAudio did not start: ' + log.trim());
    }
    await new Promise((r) => setTimeout(r, 50));
  }
  return { server: 'unix:' + socket, stop };
}

// Both, and the environment that a browser started under them needs.
async function startDesktop({ sound = true } = {}) {
  const x = await startXvfb();
  let pulse = null;
  try {
    if (sound) pulse = await startPulse();
  } catch (e) {
    await x.stop();
    throw e;
  }
  const env = { ...process.env, DISPLAY: x.display };
  if (pulse) env.PULSE_SERVER = pulse.server;
  return {
    env,
    stop: async () => {
      if (pulse) await pulse.stop();
      await x.stop();
    },
  };
}

// The first program of `names` that is not on PATH, or null.
function missingProgram(...names) {
  const dirs = (process.env.PATH || '').split(path.delimiter);
  for (const name of names) {
    const found = path.isAbsolute(name) ? fs.existsSync(name) : dirs.some((d) => fs.existsSync(path.join(d, name)));
    if (!found) return name;
  }
  return null;
}

module.exports = { startDesktop, missingProgram, ownChild };
