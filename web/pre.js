// Runs inside the program's JavaScript before main(): the saved progress on IndexedDB, read in before the game
// starts and copied back after every commit; under node, the host's files for the scenario scripts.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  if (ENVIRONMENT_IS_NODE) {
    // Scenario runs: the host's root under /host, so that scripts and data folders can be named by path.
    FS.mkdir('/host');
    FS.mount(NODEFS, { root: '/' }, '/host');
    return;
  }
  if (typeof indexedDB === 'undefined') return;  // no lasting storage: progress lives as long as the page
  // The store keeps its file in $XDG_DATA_HOME/driftgarage: that folder is the IndexedDB-backed one.
  ENV['XDG_DATA_HOME'] = '/save';
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('driftgarage-saves');
  FS.syncfs(true, function (err) {
    if (err) console.error('driftgarage: the saved progress could not be read from the browser storage: ' + err);
    removeRunDependency('driftgarage-saves');
  });

  // Copies into IndexedDB: at most 250 ms after a commit (one copy for every commit of those 250 ms), at once
  // when the page is hidden or left, and never two at a time (a commit during a copy gets a copy of its own).
  let timer = 0;
  let copying = false;
  let again = false;
  function copyNow() {
    if (timer) {
      clearTimeout(timer);
      timer = 0;
    }
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    FS.syncfs(false, function (err) {
      copying = false;
      if (err) console.error('driftgarage: progress could not be copied into the browser storage: ' + err);
      if (Module['dgSaved']) Module['dgSaved'](!err);
      if (again) {
        again = false;
        copyNow();
      }
    });
  }
  Module['dgSaveSoon'] = function () {
    if (!timer && !copying) timer = setTimeout(copyNow, 250);
    else if (copying) again = true;
  };
  Module['dgSaveNow'] = copyNow;
  addEventListener('pagehide', copyNow);
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') copyNow();
  });
});

// Browsers start sound muted until the player's first touch, click or key: the page calls this then.
Module['dgUnlockAudio'] = function () {
  if (typeof AL === 'undefined' || !AL.contexts) return;
  for (const id in AL.contexts) {
    const c = AL.contexts[id];
    if (c && c.audioCtx && c.audioCtx.state !== 'running') c.audioCtx.resume();
  }
};
