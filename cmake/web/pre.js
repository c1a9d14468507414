// The page's side of the game module (docs/web.md): the console queue, a script handed in as
// text, saves kept in IndexedDB, and storing them when the page is hidden.
Module.preRun = [].concat(Module.preRun || []);
Module.preRun.unshift(function () {
  if (typeof Module.busgameScript == 'string') {
    FS.mkdirTree('/tmp');
    FS.writeFile('/tmp/script.txt', Module.busgameScript);
  }
  FS.mkdirTree('/persist');
  if (typeof indexedDB == 'undefined')
    return; // node: the store stays in memory unless the command line names a file
  FS.mount(IDBFS, {}, '/persist');
  addRunDependency('busgame-persist');
  FS.syncfs(true, function (error) {
    if (error)
      err('busgame: saved data could not be read from IndexedDB: ' + error);
    removeRunDependency('busgame-persist');
  });
});

Module.busgameCommand = function (line) {
  Module.ccall('busgame_command', null, ['string'], [String(line)]);
};

// One sync at a time; a request during a sync runs once it is done.
var busgamePersist = { running: false, again: false };
Module.busgamePersist = function () {
  if (typeof indexedDB == 'undefined')
    return;
  if (busgamePersist.running) {
    busgamePersist.again = true;
    return;
  }
  busgamePersist.running = true;
  FS.syncfs(false, function (error) {
    if (error)
      err('busgame: saved data could not be written to IndexedDB: ' + error);
    busgamePersist.running = false;
    if (busgamePersist.again) {
      busgamePersist.again = false;
      Module.busgamePersist();
    }
  });
};

if (typeof document != 'undefined') {
  var busgameVisibility = function (visible) {
    if (Module.calledRun)
      Module.ccall('busgame_visibility', null, ['number'], [visible ? 1 : 0]);
  };
  document.addEventListener('visibilitychange', function () {
    busgameVisibility(document.visibilityState != 'hidden');
  });
  window.addEventListener('pagehide', function () { busgameVisibility(false); });
}
