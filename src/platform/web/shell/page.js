// The page around the game: the address's parameters as the game's arguments, the player's
// folder kept in IndexedDB, touch without the browser's own gestures, the first touch that
// lets sound play, and the service worker that keeps the game for offline starts.
'use strict';

(function () {
  var canvas = document.getElementById('canvas');
  var status = document.getElementById('status');

  // The game draws a frame only where it differs from the last one, so the canvas must keep
  // its drawing from frame to frame (WebGL drops it after each frame unless asked not to).
  var getContext = canvas.getContext.bind(canvas);
  canvas.getContext = function (type, attributes) {
    if (/webgl/.test(type)) attributes = Object.assign({}, attributes, { preserveDrawingBuffer: true });
    return getContext(type, attributes);
  };

  // The page's folders, then every parameter of the address as a name and a value:
  // ?stage=5-12&debug -> --assets /assets --data-dir /data -- stage 5-12 debug "". The game
  // takes those a link may set, as its command line would, and names the others in a toast
  // (src/app/PageParameters.h).
  function addressArguments() {
    var args = ['--assets', '/assets', '--data-dir', '/data', '--'];
    new URLSearchParams(location.search).forEach(function (value, name) { args.push(name, value); });
    return args;
  }

  // The player's folder /data lives in IndexedDB in emscripten's IDBFS layout (database
  // '/data', store FILE_DATA, one record per file). It is read before the game starts, and
  // copied back after every frame in which the game stored something, and when the page is
  // hidden or left. IDBFS's own syncfs first reads what IndexedDB holds and only then
  // writes, two waits during which a closing tab loses the write; here the write
  // transaction is opened at once, in the same task as the game's write, with what changed
  // since the last copy that landed (this page is the only writer of /data).
  // A copy that fails is logged, the player is told once per trouble, and the whole folder
  // is copied again a little later, until a copy lands. A record that cannot be read is
  // moved to the database SET_ASIDE_DB (kept for a later look) and the rest is loaded.
  var FOLDER = '/data';
  var SET_ASIDE_DB = 'tangrelle-set-aside';
  var RETRY_MS = [1000, 2000, 4000, 8000];
  // handedOver: another tab took the game; this one copies nothing more.
  var storage = { loaded: false, copies: 0, inFlight: 0, failures: 0, told: 0, setAside: 0, trouble: false,
                  error: null, handedOver: false };
  var saved = {};        // path -> mtime (ms) of what a copy that landed wrote
  var rewrite = false;   // after a failed copy IndexedDB may hold anything: the next copy writes all
  var retry = { timer: null, count: 0 };
  var untold = [];       // notices for the game, kept until its app is there

  function localFiles() {
    var files = null;
    IDBFS.getLocalSet(FS.lookupPath(FOLDER).node.mount, function (error, set) {
      if (error) throw error;
      files = {};
      Object.keys(set.entries).forEach(function (p) { files[p] = set.entries[p].timestamp.getTime(); });
    });
    return files;
  }

  function syncStorage() {
    if (!storage.loaded || storage.handedOver) return;
    var db = IDBFS.dbs[FOLDER];
    if (!db) return reopenStorage();
    var tx = null, files, paths, gone, whole = rewrite;
    try {
      files = localFiles();
      paths = Object.keys(files).filter(function (p) { return whole || saved[p] !== files[p]; }).sort();
      gone = whole ? [] : Object.keys(saved).filter(function (p) { return !(p in files); }).sort().reverse();
      if (!whole && !paths.length && !gone.length) return;
      tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      var store = tx.objectStore(IDBFS.DB_STORE_NAME);
      if (whole) store.clear();
      paths.forEach(function (p) {
        IDBFS.loadLocalEntry(p, function (error, entry) {
          if (error) throw error;
          store.put(entry, p);
        });
      });
      gone.forEach(function (p) { store.delete(p); });
    } catch (error) {
      if (tx) try { tx.abort(); } catch (e) { /* already over */ }
      return copyFailed(error);
    }
    storage.inFlight++;
    tx.oncomplete = function () { storage.inFlight--; copyLanded(whole, files, paths, gone); };
    tx.onabort = function () { storage.inFlight--; copyFailed(tx.error || 'the copy was aborted'); };
    if (tx.commit) tx.commit();   // no more requests: commit now rather than at the task's end
  }

  function copyLanded(whole, files, paths, gone) {
    storage.copies++;
    if (whole) {
      saved = {};
      rewrite = false;
    }
    paths.forEach(function (p) { saved[p] = files[p]; });
    gone.forEach(function (p) { delete saved[p]; });
    if (storage.trouble && !rewrite) {
      storage.trouble = false;
      retry.count = 0;
      console.log('Tangrelle: the progress is saved in the browser again');
    }
  }

  function copyFailed(error) {
    storage.failures++;
    storage.error = String(error);
    rewrite = true;
    console.error('Tangrelle: cannot save the progress in the browser (trying again): ' + error);
    if (!storage.trouble) {
      storage.trouble = true;
      tellGame('tg_storage_failed', storage.error);
    }
    if (retry.timer === null) {
      var ms = RETRY_MS[Math.min(retry.count++, RETRY_MS.length - 1)];
      retry.timer = setTimeout(function () { retry.timer = null; syncStorage(); }, ms);
    }
  }

  // The browser closed the database (storage cleared, disk trouble): open it again, then copy.
  var reopening = false;
  function reopenStorage() {
    if (reopening) return;
    reopening = true;
    openFolderDb(function (error) {
      reopening = false;
      if (error) copyFailed(error);
      else syncStorage();
    });
  }

  // The game shows the notice (src/app/web/WebApp.cpp); until it runs, the notice waits.
  function tellGame(entry, detail) {
    untold.push([entry, detail]);
    passOnNotices();
  }
  function passOnNotices() {
    var app = Module.tangrelle && Module.tangrelle.app;
    if (!app) return;
    untold.splice(0).forEach(function (n) {
      if (n[0] === 'tg_storage_failed') storage.told++;
      Module.ccall(n[0], null, ['number', 'string'], [app, n[1]]);
    });
  }

  // IDBFS's database, opened as IDBFS opens it, with every way of failing reported.
  function openFolderDb(callback) {
    var request;
    try {
      request = indexedDB.open(FOLDER, IDBFS.DB_VERSION);
    } catch (error) {
      return callback(error);
    }
    request.onupgradeneeded = function () {
      var db = request.result;
      var store = db.objectStoreNames.contains(IDBFS.DB_STORE_NAME)
        ? request.transaction.objectStore(IDBFS.DB_STORE_NAME) : db.createObjectStore(IDBFS.DB_STORE_NAME);
      if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
    };
    request.onsuccess = function () {
      var db = request.result;
      db.onclose = function () { delete IDBFS.dbs[FOLDER]; };
      IDBFS.dbs[FOLDER] = db;
      callback(null, db);
    };
    request.onerror = function (e) {
      e.preventDefault();
      callback(request.error || 'cannot open the database');
    };
  }

  // Every record, each read on its own so that one that cannot be read spoils only itself.
  function readRecords(db, callback) {
    var records = [];
    try {
      var tx = db.transaction([IDBFS.DB_STORE_NAME], 'readonly');
      var store = tx.objectStore(IDBFS.DB_STORE_NAME);
      var keys = store.getAllKeys();
      keys.onsuccess = function () {
        keys.result.forEach(function (key) {
          var get = store.get(key);
          get.onsuccess = function () { records.push({ key: key, value: get.result }); };
          get.onerror = function (e) {
            e.preventDefault();
            records.push({ key: key, problem: 'unreadable: ' + get.error });
          };
        });
      };
      tx.oncomplete = function () { callback(null, records); };
      tx.onabort = function () { callback(tx.error || 'the read was aborted'); };
    } catch (error) {
      callback(error);
    }
  }

  // Why IDBFS could not make a file or folder of this record ('' when it can).
  function problemOf(record) {
    var v = record.value;
    if (typeof record.key !== 'string' || record.key.indexOf(FOLDER + '/') !== 0) return 'not a path in ' + FOLDER;
    if (!v || typeof v !== 'object') return 'no entry';
    if (!(v.timestamp instanceof Date) || isNaN(v.timestamp.getTime())) return 'no time';
    if (typeof v.mode !== 'number') return 'no mode';
    if (FS.isDir(v.mode)) return '';
    if (!FS.isFile(v.mode)) return 'unknown mode ' + v.mode;
    if (!ArrayBuffer.isView(v.contents)) return 'no contents';
    return '';
  }

  // SQLite's files beside a database (sorted after it), useless or harmful without it.
  function isJournalOf(path, database) {
    return ['-wal', '-shm', '-journal'].some(function (end) { return path === database + end; });
  }

  function loadFolder(done) {
    openFolderDb(function (error, db) {
      if (error) return done(error);
      readRecords(db, function (error, records) {
        if (error) return done(error);
        var damaged = [];
        records.sort(function (a, b) { return String(a.key) < String(b.key) ? -1 : 1; }).forEach(function (r) {
          if (!r.problem) r.problem = problemOf(r);
          if (!r.problem && damaged.some(function (d) { return isJournalOf(r.key, d.key); })) {
            r.problem = 'the journal of a database that cannot be read';
          }
          if (!r.problem) IDBFS.storeLocalEntry(r.key, r.value, function (e) { if (e) r.problem = String(e); });
          if (r.problem) damaged.push(r);
        });
        if (!damaged.length) return done(null);
        moveAside(db, damaged, function () { done(null); });
      });
    });
  }

  // Into SET_ASIDE_DB first, then out of the folder's store; kept where it was when it
  // cannot be set aside.
  function moveAside(db, damaged, done) {
    var what = damaged.map(function (r) { return r.key + ' (' + r.problem + ')'; }).join(', ');
    console.error('Tangrelle: saved files that cannot be read are moved to the database ' + SET_ASIDE_DB + ': ' + what);
    function keptInPlace(error) {
      console.error('Tangrelle: cannot set them aside: ' + error);
      done();
    }
    var request;
    try {
      request = indexedDB.open(SET_ASIDE_DB, 1);
    } catch (error) {
      return keptInPlace(error);
    }
    request.onupgradeneeded = function () { request.result.createObjectStore('records', { autoIncrement: true }); };
    request.onerror = function (e) { e.preventDefault(); keptInPlace(request.error); };
    request.onsuccess = function () {
      var aside = request.result;
      try {
        var keep = aside.transaction(['records'], 'readwrite');
        damaged.forEach(function (r) {
          keep.objectStore('records').add({ key: r.key, value: r.value, problem: r.problem, at: new Date() });
        });
        keep.onabort = function () { aside.close(); keptInPlace(keep.error); };
        keep.oncomplete = function () {
          aside.close();
          var remove = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
          damaged.forEach(function (r) { remove.objectStore(IDBFS.DB_STORE_NAME).delete(r.key); });
          remove.onabort = function () { keptInPlace(remove.error); };
          remove.oncomplete = function () {
            storage.setAside += damaged.length;
            tellGame('tg_storage_set_aside', what);
            done();
          };
        };
      } catch (error) {
        aside.close();
        keptInPlace(error);
      }
    };
  }

  // Before the game starts: the folder from IndexedDB. Without IndexedDB (a private window
  // may refuse it) the game still runs; its progress then lasts as long as the page, and
  // the player is told.
  function mountFolder() {
    FS.mkdir(FOLDER);
    FS.mount(IDBFS, {}, FOLDER);
    Module.addRunDependency('tangrelle-data');
    var finished = false;
    loadFolder(function (error) {
      if (finished) return;
      finished = true;
      if (error) {
        storage.error = String(error);
        console.error('Tangrelle: cannot read the saved progress; this visit\'s progress will not be kept: ' + error);
        storage.trouble = true;
        tellGame('tg_storage_failed', storage.error);
      } else {
        storage.loaded = true;
        saved = localFiles();   // the folder now holds what IndexedDB holds
      }
      frames.dataAt = performance.now();
      Module.removeRunDependency('tangrelle-data');
    });
  }
  document.addEventListener('visibilitychange', function () { if (document.hidden) syncStorage(); });
  window.addEventListener('pagehide', syncStorage);

  // Transfer codes of the progress: a code saved as a file to download, and a paste box
  // where the player pastes or types a code, or opens a saved file; the answer goes to the
  // game (tg_code_given). Keys typed in the box stay in the box: the game's key handling on
  // the window would otherwise take the arrows and backspace from it.
  var transfer = { box: null, persisted: null };
  function download(name, text) {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
  }
  function askCode(japanese) {
    if (transfer.box) transfer.box.remove();
    var words = japanese ? { hint: 'コードを貼り付けるか、保存したファイルを開いてください', ok: '取り込む', file: 'ファイルを開く', cancel: 'キャンセル' }
      : { hint: 'Paste the code, or open a saved file', ok: 'Take in', file: 'Open a file', cancel: 'Cancel' };
    var box = document.createElement('form');
    box.id = 'code-box';
    // Its look is in page.css: the page's policy refuses style attributes in markup.
    box.innerHTML = '<label for="code-text"></label><textarea id="code-text" rows="4" autocomplete="off" spellcheck="false">' +
      '</textarea><input id="code-file" type="file" accept=".txt,text/plain" hidden>' +
      '<div class="code-buttons"><button type="button" id="code-open"></button>' +
      '<button type="button" id="code-cancel"></button><button type="submit" id="code-ok"></button></div>';
    box.querySelector('label').textContent = words.hint;
    box.querySelector('#code-open').textContent = words.file;
    box.querySelector('#code-cancel').textContent = words.cancel;
    box.querySelector('#code-ok').textContent = words.ok;
    ['keydown', 'keyup', 'keypress', 'contextmenu', 'selectstart', 'dblclick', 'touchstart', 'touchmove', 'touchend']
      .forEach(function (type) { box.addEventListener(type, function (e) { e.stopPropagation(); }); });
    function answer(text) {
      box.remove();
      transfer.box = null;
      Module.ccall('tg_code_given', null, ['number', 'string'], [Module.tangrelle.app, text]);
    }
    box.addEventListener('submit', function (e) { e.preventDefault(); answer(box.querySelector('#code-text').value); });
    box.querySelector('#code-cancel').addEventListener('click', function () { box.remove(); transfer.box = null; });
    var file = box.querySelector('#code-file');
    box.querySelector('#code-open').addEventListener('click', function () { file.click(); });
    file.addEventListener('change', function () {
      if (file.files.length) file.files[0].text().then(answer, function (e) { console.log('code file: ' + e.message); });
    });
    document.body.appendChild(box);
    transfer.box = box;
    box.querySelector('#code-text').focus();
  }
  // Storage the browser keeps when it runs short of room, asked for once the player has
  // cleared a stage (the game calls this once); the answer is logged.
  function persist() {
    if (!navigator.storage || !navigator.storage.persist) {
      transfer.persisted = false;
      console.log('Tangrelle: persistent storage: not offered by this browser');
      return;
    }
    navigator.storage.persist().then(function (granted) {
      transfer.persisted = granted;
      console.log('Tangrelle: persistent storage: ' + (granted ? 'granted' : 'not granted'));
    }, function (e) {
      transfer.persisted = false;
      console.log('Tangrelle: persistent storage: ' + e.message);
    });
  }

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
    tabs.started();
    passOnNotices();
    loading.remove();
    fetchLate();
  }
  // The game could not start: say why instead of "Loading…".
  function failed(message) {
    status.textContent = message;
    tabs.started();
  }

  // The language the game chose (?lang=, else the browser's) for the page's own words.
  function language(code) {
    document.documentElement.lang = code;
  }

  // The page's words before the game has chosen its language, chosen as the game will:
  // ?lang=ja|en, else the browser's.
  function japaneseAsked() {
    var asked = new URLSearchParams(location.search).get('lang');
    return asked === 'ja' || (asked !== 'en' && /^ja\b/i.test(navigator.language || ''));
  }

  // Without WebGL the game cannot draw: the page says so, in the language the game would
  // have chosen (?lang=ja|en, else the browser's).
  function failedWithoutWebGl() {
    var japanese = japaneseAsked();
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
    tangrelle: { sync: syncStorage, storage: storage, frames: frames, frame: frame, firstFrame: firstFrame, failed: failed,
      failedWithoutWebGl: failedWithoutWebGl, language: language, safeArea: safeArea,
      transfer: transfer, download: download, askCode: askCode, persist: persist },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.error(text); },
    setStatus: loaderStatus,
    instantiateWasm: instantiateWasm,
    onRuntimeInitialized: function () { frames.runtimeAt = performance.now(); },
    preRun: [function () {
      // Another tab may be playing: the folder is read only once this tab holds the game,
      // after the other one has written its last copy.
      Module.addRunDependency('tangrelle-tab');
      tabs.start(function () {
        mountFolder();
        Module.removeRunDependency('tangrelle-tab');
      });
    }],
  };

  var app = function () { return Module.tangrelle.app; };
  keepBackInGame(app, function () { return storage.handedOver; });
  holdSoundWhileHidden(app, function () { return storage.handedOver; });
  var tabs = oneGamePerProfile(status, function handOver(done) {
    // Another tab takes the game: no more frames, a last copy, and the lock goes only once
    // IndexedDB holds that copy.
    if (Module.pauseMainLoop) Module.pauseMainLoop();
    if (app()) Module.ccall('tg_page_shown', null, ['number', 'number'], [app(), 0]);
    // The stopped game's sound context would go on mixing silence.
    if (Module.SDL2 && Module.SDL2.audioContext) Module.SDL2.audioContext.suspend().catch(function () {});
    syncStorage();
    storage.handedOver = true;
    (function whenWritten() {
      if (storage.inFlight > 0) return setTimeout(whenWritten, 20);
      var db = IDBFS.dbs && IDBFS.dbs['/data'];
      if (db) { db.close(); delete IDBFS.dbs['/data']; }
      done();
    })();
  });
  Module.tangrelle.tabs = tabs.state;

  // The service worker keeps every file of the build for offline starts. It is registered
  // once the game shows and its music is in: its install fetches every file again, which
  // would otherwise share the network with the first download.
  function registerWorker() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.error('Tangrelle: no offline start: ' + e.message);
    });
  }
  // The browser's Back (and the back gesture) does what the game's own way back does: one
  // history entry of ours is kept on top; Back takes it off, the game goes back a step and
  // the entry goes on again, unless the game had nothing left to go back to (the title's
  // main layer), when the page is left. The entry is first added at the player's first
  // touch: browsers skip, on Back, entries that a page added before it was ever touched.
  function keepBackInGame(app, gameGone) {
    var ours = false;
    function addEntry() {
      if (ours) return;
      ours = true;
      history.pushState({ tangrelle: 'game' }, '');
    }
    ['pointerdown', 'touchend', 'keydown'].forEach(function (type) {
      window.addEventListener(type, addEntry, { capture: true });
    });
    window.addEventListener('popstate', function () {
      if (!ours) return;
      ours = false;
      var handled = app() && !gameGone() && Module.ccall('tg_back', 'number', ['number'], [app()]);
      if (handled) addEntry();
      else history.back();
    });
  }

  // A hidden page (another tab, a locked phone) holds its music and effects, and plays them
  // on when shown. A sound context that the browser stopped on its own (iOS "interrupted",
  // or suspended after it had run) is started again at the next touch or when shown.
  function holdSoundWhileHidden(app, gameGone) {
    function context() { return Module.SDL2 && Module.SDL2.audioContext; }
    function wake() {
      var ctx = context();
      if (!ctx || document.hidden || gameGone()) return;
      if (ctx.state === 'interrupted' || ctx.state === 'suspended') ctx.resume().catch(function () {});
    }
    document.addEventListener('visibilitychange', function () {
      if (!app() || gameGone()) return;
      Module.ccall('tg_page_shown', null, ['number', 'number'], [app(), document.hidden ? 0 : 1]);
      wake();
    });
    ['pointerdown', 'touchend', 'keydown'].forEach(function (type) {
      window.addEventListener(type, wake, { capture: true });
    });
  }

  // One game per browser profile: two tabs writing the same IndexedDB copy would each put
  // their whole folder over the other's. The tab that holds the lock "tangrelle-game" plays;
  // another one says so and offers to play here, which asks the holder (BroadcastChannel)
  // to write its last copy and stop; the lock passes only then, and this tab reads the
  // folder and starts. The tab that gave the game away offers to take it back, by a reload
  // that asks at once (its game stopped with what the other tab has since changed unread).
  // A browser without navigator.locks or BroadcastChannel just runs the game.
  function oneGamePerProfile(status, handOver) {
    var text = japaneseAsked() ? {
      busy: 'このゲームは別のタブで開いています。', here: 'ここで遊ぶ',
      waiting: 'もう一方のタブの保存を待っています…', moved: 'ゲームは別のタブに移りました。',
    } : {
      busy: 'Tangrelle is open in another tab.', here: 'Play here',
      waiting: 'Waiting for the other tab to save…', moved: 'The game moved to another tab.',
    };
    var TAKE_BACK = 'tangrelle-take-back';
    var state = { value: 'starting' };   // starting, busy, waiting, playing, leaving, moved
    var supported = !!(navigator.locks && navigator.locks.request) && 'BroadcastChannel' in window;
    var channel = supported ? new BroadcastChannel('tangrelle-game') : null;

    // The notice in the loading screen's colours and words' size, with one round button.
    var notice = null;
    function show(message, button) {
      if (!notice) {
        notice = document.createElement('div');
        notice.id = 'tab-notice';
        notice.style.cssText = 'position:fixed;inset:0;display:flex;flex-direction:column;align-items:center;' +
          'justify-content:center;gap:28px;box-sizing:border-box;padding:24px;background:#eaf4ff;color:#4b3a2e;' +
          'font:18px sans-serif;text-align:center;z-index:10';
        notice.appendChild(document.createElement('p')).id = 'tab-notice-text';
        var b = notice.appendChild(document.createElement('button'));
        b.id = 'tab-notice-button';
        b.style.cssText = 'font:bold 20px sans-serif;min-height:48px;padding:12px 36px;border:0;border-radius:24px;' +
          'background:#4b3a2e;color:#eaf4ff;touch-action:manipulation';
        document.body.appendChild(notice);
      }
      notice.querySelector('#tab-notice-text').textContent = message;
      var b = notice.querySelector('#tab-notice-button');
      b.style.display = button ? '' : 'none';
      b.textContent = button ? button.label : '';
      b.onclick = button ? button.action : null;
      notice.style.display = 'flex';
      if (status.isConnected) status.style.display = 'none';
    }
    function hide() {
      if (notice) notice.style.display = 'none';
      if (status.isConnected) status.style.display = '';
    }

    var begin = null;   // reads the folder and starts the game
    var release = null; // lets the lock go
    // Holds the lock until release(); got() runs with it, busy() when another tab has it
    // and `wait` is false.
    function acquire(wait, got, busy) {
      navigator.locks.request('tangrelle-game', wait ? {} : { ifAvailable: true }, function (lock) {
        if (!lock) return busy();
        return new Promise(function (resolve) { release = resolve; got(); });
      });
    }
    // A tab asked for the game while this one was still waiting for it or starting: the
    // last one asked gets it, once this game has started (or failed to).
    var started = false, askedMeanwhile = false;
    function play() {
      state.value = 'playing';
      hide();
      begin();
    }
    function takeOver() {
      state.value = 'waiting';
      askedMeanwhile = false;
      show(text.waiting);
      acquire(true, play);
      channel.postMessage('take');
    }
    if (channel) channel.onmessage = function (e) {
      if (e.data !== 'take') return;
      if (state.value === 'waiting' || (state.value === 'playing' && !started)) askedMeanwhile = true;
      else if (state.value === 'playing') leave();
    };
    function leave() {
      state.value = 'leaving';
      handOver(function () {
        release();
        release = null;
        state.value = 'moved';
        show(text.moved, { label: text.here, action: function () {
          sessionStorage.setItem(TAKE_BACK, '1');
          location.reload();
        } });
      });
    }

    return {
      state: state,
      started: function () {
        if (started) return;
        started = true;
        if (state.value === 'playing' && askedMeanwhile) leave();
      },
      start: function (read) {
        begin = read;
        if (!supported) return play();
        if (sessionStorage.getItem(TAKE_BACK)) {
          sessionStorage.removeItem(TAKE_BACK);
          return takeOver();
        }
        acquire(false, play, function () {
          state.value = 'busy';
          show(text.busy, { label: text.here, action: takeOver });
        });
      },
    };
  }
})();
