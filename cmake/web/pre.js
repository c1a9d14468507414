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

// A phone's browser shows its keyboard only for a focused text field: while the game takes text, a
// hidden field holds the focus, and what is typed into it (keys, or a phone keyboard's words and
// corrections) goes to the game as the characters erased and added since the last change.
var busgameKeyboard = { field: null, wanted: false, seen: [] };
Module.busgameScreenKeyboard = function (shown) {
  if (typeof document == 'undefined')
    return;
  busgameKeyboard.wanted = shown;
  if (!shown) {
    if (busgameKeyboard.field)
      busgameKeyboard.field.blur();
    return;
  }
  if (!busgameKeyboard.field)
    busgameKeyboard.field = busgameKeyboardField();
  busgameKeyboard.field.value = '';
  busgameKeyboard.seen = [];
  busgameKeyboard.field.focus({ preventScroll: true });
};

function busgameKeyboardField() {
  var field = document.createElement('input');
  field.type = 'text';
  field.autocomplete = 'off';
  field.spellcheck = false;
  field.setAttribute('autocorrect', 'off');
  field.setAttribute('enterkeyhint', 'done');
  field.setAttribute('aria-label', 'Text entry');
  // 16px: smaller text makes iOS zoom into the page.
  field.style.cssText = 'position:fixed;left:0;bottom:0;width:1px;height:1px;opacity:0;border:0;padding:0;' +
                        'font-size:16px;pointer-events:none';
  field.addEventListener('input', function () {
    var now = Array.from(field.value);
    var kept = 0;
    while (kept < now.length && kept < busgameKeyboard.seen.length && now[kept] == busgameKeyboard.seen[kept])
      kept++;
    var erased = busgameKeyboard.seen.length - kept;
    busgameKeyboard.seen = now;
    Module.ccall('busgame_text_entry', null, ['number', 'string'], [erased, now.slice(kept).join('')]);
  });
  // The field's input event brings the text; SDL's keypress handler would bring it twice.
  field.addEventListener('keypress', function (e) { e.stopPropagation(); });
  document.body.appendChild(field);
  // iOS opens the keyboard only from a tap: a tap while the game takes text brings it back.
  window.addEventListener('touchend', function () {
    if (busgameKeyboard.wanted && document.activeElement !== field)
      field.focus({ preventScroll: true });
  }, true);
  return field;
}
