// The page around the game: the address's parameters as the game's arguments, the player's
// folder kept in IndexedDB, touch without the browser's own gestures, the first touch that
// lets sound play, and the service worker that keeps the game for offline starts.
'use strict';

(function () {
  var canvas = document.getElementById('canvas');
  var status = document.getElementById('status');

  // The page's folders, then every parameter of the address as a name and a value:
  // ?stage=5-12&debug -> --assets /assets --data-dir /data -- stage 5-12 debug "". The game
  // takes those a link may set, as its command line would, and names the others in a toast
  // (src/app/PageParameters.h).
  function addressArguments() {
    var args = ['--assets', '/assets', '--data-dir', '/data', '--'];
    new URLSearchParams(location.search).forEach(function (value, name) { args.push(name, value); });
    return args;
  }

  // The player's folder /data lives in IndexedDB (emscripten's IDBFS: one entry per file).
  // It is read before the game starts, and written back after every frame in which the game
  // stored something, and when the page is hidden or left. IDBFS's own syncfs first reads
  // what IndexedDB holds and only then writes, two waits during which a closing tab loses
  // the write; here the write transaction is opened at once, in the same task as the game's
  // write, with what changed since the last copy (this page is the only writer of /data).
  var storage = { loaded: false, copies: 0, inFlight: 0, error: null };
  var saved = {};   // path -> mtime (ms) of what IndexedDB holds
  function localFiles() {
    var files = null;
    IDBFS.getLocalSet(FS.lookupPath('/data').node.mount, function (error, set) {
      if (error) throw error;
      files = {};
      Object.keys(set.entries).forEach(function (p) { files[p] = set.entries[p].timestamp.getTime(); });
    });
    return files;
  }
  function failed(error) {
    storage.error = String(error);
    saved = {};   // the next copy writes everything again
    console.error('Tangrelle: cannot save the progress: ' + error);
  }
  function sync() {
    var db = IDBFS.dbs['/data'];
    if (!storage.loaded || !db) return;
    try {
      var files = localFiles();
      var changed = Object.keys(files).filter(function (p) { return saved[p] !== files[p]; }).sort();
      var gone = Object.keys(saved).filter(function (p) { return !(p in files); }).sort().reverse();
      if (!changed.length && !gone.length) return;
      var tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      var store = tx.objectStore(IDBFS.DB_STORE_NAME);
      changed.forEach(function (p) {
        IDBFS.loadLocalEntry(p, function (error, entry) {
          if (error) throw error;
          store.put(entry, p);
        });
      });
      gone.forEach(function (p) { store.delete(p); });
      storage.inFlight++;
      tx.oncomplete = function () { storage.inFlight--; storage.copies++; };
      tx.onabort = function () { storage.inFlight--; failed(tx.error || 'aborted'); };
      if (tx.commit) tx.commit();   // no more requests: commit now rather than at the task's end
      saved = files;
    } catch (error) {
      failed(error);
    }
  }
  document.addEventListener('visibilitychange', function () { if (document.hidden) sync(); });
  window.addEventListener('pagehide', sync);

  // Frame statistics for the benchmarks and tests: the game's own work per frame (ms) and
  // the game time so far (s).
  var frames = { work: [], gameTime: 0, firstFrameAt: null, runtimeAt: null, dataAt: null };
  function frame(seconds, ms) {
    frames.gameTime += seconds;
    frames.work.push(ms);
    if (frames.work.length > 1200) frames.work.splice(0, 600);
  }
  function firstFrame() {
    frames.firstFrameAt = performance.now();
    status.remove();
    loading.remove();
    fetchLate();
  }
  // The game could not start: say why instead of "Loading…".
  function failed(message) {
    status.textContent = message;
  }

  // The language the game chose (?lang=, else the browser's) for the page's own words.
  function language(code) {
    document.documentElement.lang = code;
  }

  // Without WebGL the game cannot draw: the page says so, in the language the game would
  // have chosen (?lang=ja|en, else the browser's).
  function failedWithoutWebGl() {
    var asked = new URLSearchParams(location.search).get('lang');
    var japanese = asked === 'ja' || (asked !== 'en' && /^ja\b/i.test(navigator.language || ''));
    language(japanese ? 'ja' : 'en');
    failed(japanese ? 'このブラウザではゲームを表示できません。WebGL が使えないか、オフになっています。'
      : 'This browser cannot show the game: WebGL is not available or turned off.');
    status.classList.add('problem');
  }

  // The screen's safe area (notch, rounded corners, home indicator): CSS gives its insets
  // only to styles, so a hidden probe is padded with them and its padding read back. The
  // game asks now and then and lays itself out inside what is left.
  var safeProbe = document.createElement('div');
  safeProbe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
    'padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) env(safe-area-inset-bottom,0px) env(safe-area-inset-left,0px)';
  document.body.appendChild(safeProbe);
  function safeArea() {
    var style = getComputedStyle(safeProbe);
    return [parseFloat(style.paddingLeft) || 0, parseFloat(style.paddingTop) || 0,
            parseFloat(style.paddingRight) || 0, parseFloat(style.paddingBottom) || 0,
            window.devicePixelRatio || 1];
  }

  // The loading bar, from the first paint: the share of the first download received so
  // far. The build writes each part's size in the page (raw: what a fetch counts, gzip:
  // its weight on the network), and the music to fetch after the first frame.
  var loading = document.getElementById('loading');
  var load = JSON.parse(loading.getAttribute('data-parts'));
  var received = {};   // part -> fraction received, 0..1
  function progress(part, fraction) {
    received[part] = Math.min(1, Math.max(received[part] || 0, fraction));
    var total = 0, got = 0;
    Object.keys(load.parts).forEach(function (name) {
      total += load.parts[name][1];
      got += load.parts[name][1] * (received[name] || 0);
    });
    var percent = Math.floor(100 * got / total);
    loading.firstChild.style.width = percent + '%';
    loading.setAttribute('aria-valuenow', String(percent));
  }

  // The game's code is fetched at once, beside its script rather than after it, and counted
  // as it comes; it compiles while it streams in.
  function countedResponse(response, part) {
    if (!response.ok) throw new Error(part + ': HTTP ' + response.status);
    if (!response.body || !window.ReadableStream) return response;
    var size = load.parts[part][0], got = 0;
    var reader = response.body.getReader();
    var counted = new ReadableStream({
      pull: function (controller) {
        return reader.read().then(function (chunk) {
          if (chunk.done) return controller.close();
          got += chunk.value.length;
          progress(part, got / size);
          controller.enqueue(chunk.value);
        });
      },
    });
    return new Response(counted, { headers: { 'Content-Type': 'application/wasm' } });
  }
  var code = fetch('index.wasm', { credentials: 'same-origin' })
    .then(function (response) { return countedResponse(response, 'index.wasm'); });
  function instantiateWasm(imports, done) {
    progress('index.js', 1);   // its script runs: it has come
    code.then(function (response) {
      if (WebAssembly.instantiateStreaming) return WebAssembly.instantiateStreaming(response, imports);
      return response.arrayBuffer().then(function (bytes) { return WebAssembly.instantiate(bytes, imports); });
    }).then(function (result) {
      done(result.instance, result.module);
    }).catch(function (error) {
      console.error('Tangrelle: cannot load the game: ' + error);
      failed('The game could not be loaded. Check the connection and reload the page.');
      status.classList.add('problem');
    });
    return {};   // the exports come through done()
  }
  // The data file comes through emscripten's loader, which tells its progress as a status
  // "Downloading data... (received/total)".
  function loaderStatus(text) {
    progress('index.js', 1);
    var m = /\((\d+)\/(\d+)\)/.exec(text || '');
    if (m && Number(m[2]) > 0) progress('index.data', Number(m[1]) / Number(m[2]));
  }

  // The music comes after the first frame, as a second download: each clip goes into the
  // game's sounds folder, and the game starts the music that waited for it.
  function fetchLate() {
    Promise.all(load.late.map(function (name) {
      return fetch('late/' + name, { credentials: 'same-origin' }).then(function (response) {
        if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
        return response.arrayBuffer();
      }).then(function (bytes) {
        FS.writeFile('/' + name, new Uint8Array(bytes));
      });
    })).catch(function (error) {
      console.error('Tangrelle: no music: ' + error);
    }).then(function () {
      if (Module.tangrelle.app) Module.ccall('tg_sounds_arrived', null, ['number'], [Module.tangrelle.app]);
      registerWorker();
    });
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
    arguments: addressArguments(),
    tangrelle: { sync: sync, storage: storage, frames: frames, frame: frame, firstFrame: firstFrame, failed: failed,
      failedWithoutWebGl: failedWithoutWebGl, language: language, safeArea: safeArea },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.error(text); },
    setStatus: loaderStatus,
    instantiateWasm: instantiateWasm,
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
        if (!error) saved = localFiles();   // the folder now holds what IndexedDB holds
        frames.dataAt = performance.now();
        Module.removeRunDependency('tangrelle-data');
      });
    }],
  };

  // The service worker keeps every file of the build for offline starts. It is registered
  // once the game shows and its music is in: its install fetches every file again, which
  // would otherwise share the network with the first download.
  function registerWorker() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.error('Tangrelle: no offline start: ' + e.message);
    });
  }
})();
