// The page around the game: the address's parameters as the game's arguments, the player's
// folder kept in IndexedDB, touch without the browser's own gestures, the first touch that
// lets sound play, and the service worker that keeps the game for offline starts.
'use strict';

(function () {
  var canvas = document.getElementById('canvas');
  var status = document.getElementById('status');

  // ?stage=5-12&lang=ja&ads=off&debug -> --stage 5-12 --lang ja --ads off --debug
  var params = new URLSearchParams(location.search);
  var args = ['--assets', '/assets', '--data-dir', '/data'];
  ['stage', 'lang', 'ads', 'scene', 'seed'].forEach(function (name) {
    var value = params.get(name);
    if (value) args.push('--' + name, value);
  });
  if (params.has('debug')) args.push('--debug');

  // The player's folder /data lives in IndexedDB. It is read before the game starts, and
  // written back after every frame in which the game stored something, and when the page
  // is hidden or left. One copy runs at a time; a request made meanwhile follows it.
  var storage = { loaded: false, running: false, again: false, copies: 0, error: null };
  function sync() {
    if (!storage.loaded) return;
    if (storage.running) { storage.again = true; return; }
    storage.running = true;
    FS.syncfs(false, function (error) {
      storage.running = false;
      if (error) {
        storage.error = String(error);
        console.error('Tangrelle: cannot save the progress: ' + error);
      } else {
        storage.copies++;
      }
      if (storage.again) { storage.again = false; sync(); }
    });
  }
  document.addEventListener('visibilitychange', function () { if (document.hidden) sync(); });
  window.addEventListener('pagehide', sync);

  // Frame statistics for the benchmarks: the game's own work per frame, in ms.
  var frames = { work: [], firstFrameAt: null, runtimeAt: null, dataAt: null };
  function frameWork(ms) {
    frames.work.push(ms);
    if (frames.work.length > 1200) frames.work.splice(0, 600);
  }
  function firstFrame() {
    frames.firstFrameAt = performance.now();
    status.remove();
  }

  // Touch belongs to the game: no scrolling, zooming, selection or long-press menu.
  function stop(e) { e.preventDefault(); }
  ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function (type) {
    canvas.addEventListener(type, stop, { passive: false });
  });
  ['contextmenu', 'selectstart', 'dblclick', 'gesturestart'].forEach(function (type) {
    document.addEventListener(type, stop, { passive: false });
  });

  // Browsers let sound start only from a touch, click or key: the first one opens it.
  var soundOpen = false;
  function openSound() {
    if (soundOpen || !Module.tangrelle.app) return;
    soundOpen = true;
    Module.ccall('tg_open_audio', null, ['number'], [Module.tangrelle.app]);
  }
  ['pointerdown', 'touchend', 'keydown'].forEach(function (type) {
    window.addEventListener(type, openSound, { capture: true });
  });

  window.Module = {
    canvas: canvas,
    arguments: args,
    tangrelle: { sync: sync, storage: storage, frames: frames, frameWork: frameWork, firstFrame: firstFrame },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.error(text); },
    setStatus: function (text) { if (status.isConnected && text) status.textContent = text; },
    onRuntimeInitialized: function () { frames.runtimeAt = performance.now(); },
    preRun: [function () {
      FS.mkdir('/data');
      FS.mount(IDBFS, {}, '/data');
      Module.addRunDependency('tangrelle-data');
      FS.syncfs(true, function (error) {
        // Without IndexedDB (a private window may refuse it) the game still runs; its
        // progress then lasts as long as the page.
        if (error) console.error('Tangrelle: cannot read the saved progress: ' + error);
        storage.loaded = !error;
        frames.dataAt = performance.now();
        Module.removeRunDependency('tangrelle-data');
      });
    }],
  };

  if ('serviceWorker' in navigator) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (e) {
        console.error('Tangrelle: no offline start: ' + e.message);
      });
    });
  }
})();
