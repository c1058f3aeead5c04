// Joined to the front of kestrune.js. The data folder (/data, the player's --data-dir in the
// browser) is a mount of the page's IndexedDB: it is read in before main() starts, and each change
// is written through (desktop_storage.cpp calls Module.kestruneWriteThrough after every write),
// so a reload keeps the saved game and the preferences.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('kestrune-data');
  FS.syncfs(true, function (err) {
    if (err) console.error('kestrune: the saved game could not be read from the browser storage: ' + err);
    removeRunDependency('kestrune-data');
  });
});

// One sync at a time; writes that come during one are taken by one more sync after it.
var kestruneSync = { running: false, again: false };
Module.kestruneWriteThrough = function () {
  if (kestruneSync.running) {
    kestruneSync.again = true;
    return;
  }
  kestruneSync.running = true;
  FS.syncfs(false, function (err) {
    kestruneSync.running = false;
    if (err) console.error('kestrune: saving to the browser storage failed: ' + err);
    if (kestruneSync.again) {
      kestruneSync.again = false;
      Module.kestruneWriteThrough();
    }
  });
};
// True when every write so far is in IndexedDB (the browser test waits for it before a reload).
Module.kestruneStorageIdle = function () {
  return !kestruneSync.running && !kestruneSync.again;
};

// SDL 2.26 asks the runtime to resume its audio context on the first gesture (browsers start
// sound only after one); Emscripten 3.1.6 predates that helper, so it is here.
function autoResumeAudioContext(context, elements) {
  if (!elements) elements = [document, document.getElementById('canvas')];
  ['keydown', 'mousedown', 'touchstart', 'touchend', 'pointerdown'].forEach(function (name) {
    elements.forEach(function (element) {
      if (!element) return;
      element.addEventListener(name, function () {
        if (context.state === 'suspended') context.resume();
      }, { once: true });
    });
  });
}

// SDL's audio callback calls dynCall from its own JavaScript, which the 3.1.6 linker neither sees
// nor includes; its signatures ('vi') have no 64-bit values, so the table entry is called as is.
function dynCall(signature, pointer, args) {
  return getWasmTableEntry(pointer).apply(null, args || []);
}
