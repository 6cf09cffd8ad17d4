// Runs before the game starts: the saved settings come back from IndexedDB (IDBFS at /data) before
// main() runs, and window.molaroo lets the page and its tests read the game.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("molaroo-settings");
  FS.syncfs(true, function (err) {
    if (err) console.warn("molaroo: saved settings could not be read (" + err + ")");
    removeRunDependency("molaroo-settings");
  });
});

// One sync to IndexedDB at a time; a request during a sync runs once it ends.
(function () {
  var busy = false, again = false;
  Module.molarooSyncing = function () { return busy || again; };
  Module.molarooSync = function () {
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (err) {
      if (err) console.warn("molaroo: settings could not be saved (" + err + ")");
      busy = false;
      if (again) { again = false; Module.molarooSync(); }
    });
  };
  // Whatever is written when the page goes away is kept too.
  window.addEventListener("pagehide", function () { if (Module.calledRun) Module.molarooSync(); });
})();

// A photo the game saved in memory, handed to the browser as a download and then removed.
Module.molarooOfferPhoto = function (path, name) {
  var bytes;
  try {
    bytes = FS.readFile(path);
  } catch (e) {
    return false;
  }
  var url = URL.createObjectURL(new Blob([bytes], { type: "image/png" }));
  var a = document.createElement("a");
  a.href = url;
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
  try { FS.unlink(path); } catch (e) {}
  return true;
};

window.molaroo = {
  // performance.now() when each scene id was first asked for.
  sceneTimes: {},
  ended: false,
  scene: function () { return Module.calledRun ? Module._molaroo_scene() : 0; },
  state: function () {
    var text = Module.calledRun ? UTF8ToString(Module._molaroo_state()) : "";
    return text ? JSON.parse(text) : null;
  },
  // [x, y] in CSS pixels from the canvas's top-left corner, or null.
  node: function (name) {
    if (!Module.calledRun) return null;
    var text = ccall("molaroo_node", "string", ["string"], [name]);
    return text ? JSON.parse(text) : null;
  },
  // A point in the game's design units (as state() gives them) in CSS pixels on the canvas.
  toCss: function (x, y) {
    if (!Module.calledRun) return null;
    var text = ccall("molaroo_to_css", "string", ["number", "number"], [x, y]);
    return text ? JSON.parse(text) : null;
  },
  frameMs: function () { return Module.calledRun ? Module._molaroo_frame_ms() : 0; },
  frames: function () { return Module.calledRun ? Module._molaroo_frames() : 0; },
  // True once every changed setting has reached IndexedDB.
  saved: function () { return Module.calledRun && !Module._molaroo_unsaved() && !Module.molarooSyncing(); },
  // The game's time per frame since the last call (which starts the count anew).
  frameStats: function () {
    return Module.calledRun ? JSON.parse(UTF8ToString(Module._molaroo_frame_stats())) : null;
  },
};
Module.onScene = function (id) {
  if (!(id in window.molaroo.sceneTimes)) window.molaroo.sceneTimes[id] = performance.now();
};
Module.onBootFailed = function (why) {
  var el = document.getElementById("status");
  if (!el) return;
  Module.failed = true;
  el.style.display = "flex";
  el.textContent = /window|surface/.test(why) ? "This browser cannot show Molaroo (it needs WebGL)."
                                              : "Molaroo could not start: " + why;
};
Module.onEnded = function () {
  window.molaroo.ended = true;
  var el = document.getElementById("ended");
  if (el) el.style.display = "flex";
};
