// Linked in front of the game (--pre-js). The folder /kept lives in the page's IndexedDB: it is read
// back before the game's main runs, so the progress store opens on what was saved, and written
// back whenever the game asks (after a frame that changed a file in it, when the tab is hidden or
// the page goes away).
Module['preRun'] = (Module['preRun'] || []).concat([function () {
  var folder = '/kept';
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);

  // Last-change times of the folder's files as last written back, by path.
  var written = {};
  var writing = false;
  var again = false;
  var failed = false;
  function changeTimes() {
    var times = {};
    FS.readdir(folder).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var path = folder + '/' + name;
      var stat = FS.stat(path);
      if (FS.isFile(stat.mode)) times[path] = stat.mtime.getTime() + ':' + stat.size;
    });
    return times;
  }
  function changed(times) {
    var paths = Object.keys(times).concat(Object.keys(written));
    return paths.some(function (path) { return times[path] !== written[path]; });
  }
  function writeBack() {
    // One write at a time; changes made during it go in the next one.
    if (writing) { again = true; return; }
    writing = true;
    var times = changeTimes();
    FS.syncfs(false, function (error) {
      writing = false;
      // Said once: the next change tries again, not every frame.
      if (error && !failed) console.error('ledgejet: progress could not be saved in this browser: ' + error);
      failed = !!error;
      written = times;
      if (again) { again = false; writeBack(); }
    });
  }
  Module['keptFolder'] = {
    writeBack: writeBack,
    writeBackIfChanged: function () { if (changed(changeTimes())) writeBack(); },
  };

  addRunDependency('kept-folder');
  FS.syncfs(true, function (error) {
    // Without IndexedDB (a private window of some browsers) the game still runs; progress lasts
    // until the page is closed.
    if (error) console.warn('ledgejet: no saved progress could be read (' + error + '); playing without saving');
    written = changeTimes();
    removeRunDependency('kept-folder');
  });
}]);
