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

// Sound: browsers start a Web Audio context only from a user's gesture, and a touch is a gesture only
// when it ends (touchstart is not), while the canvas cancels the mouse events a touch would make. So
// every context the page makes is resumed on each kind of gesture until it runs.
(function () {
  var Native = window.AudioContext || window.webkitAudioContext;
  if (!Native) return;
  var contexts = [];
  function Tracked(options) {
    var ctx = new Native(options);
    contexts.push(ctx);
    return ctx;
  }
  Tracked.prototype = Native.prototype;
  window.AudioContext = Tracked;
  if (window.webkitAudioContext) window.webkitAudioContext = Tracked;
  Module.molarooAudioStates = function () { return contexts.map(function (c) { return c.state; }); };
  function resume() {
    for (var i = 0; i < contexts.length; ++i)
      if (contexts[i].state === "suspended") contexts[i].resume().catch(function () {});
  }
  ["touchend", "pointerup", "mousedown", "keydown", "click"].forEach(function (type) {
    window.addEventListener(type, resume, { capture: true, passive: true });
  });
})();

// The browser's back button is the game's back key. The page keeps an extra history entry of its own
// on top of its base entry (added once the child has touched the page, so that browsers do not skip
// it): going back lands on the base entry, the game gets a back key, and the extra entry is put back.
// Each entry's state holds its depth among the page's entries (a reload on the extra entry makes it a
// base entry one deeper), so the game's quit question can go back past all of them and leave.
(function () {
  var here = history.state && history.state.molaroo ? history.state : null;
  var depth = here && typeof here.depth === "number" ? here.depth : 0;
  history.replaceState({ molaroo: "base", depth: depth }, "");
  var armed = false;
  function arm() {
    if (armed) return;
    armed = true;
    history.pushState({ molaroo: "back", depth: depth + 1 }, "");
  }
  ["pointerdown", "touchend", "keydown"].forEach(function (type) {
    window.addEventListener(type, arm, { capture: true, passive: true });
  });
  window.addEventListener("popstate", function (e) {
    if (!armed || window.molaroo.ended || !e.state || e.state.molaroo !== "base") return;
    armed = false;
    depth = e.state.depth;
    arm();
    if (!Module.calledRun) return;
    window.molaroo.backPresses = (window.molaroo.backPresses || 0) + 1;
    window.dispatchEvent(new KeyboardEvent("keydown", { key: "GoBack" }));
  });
  Module.molarooLeave = function () {
    // Back past every entry of the page's; a page opened on its own has nowhere to go and keeps
    // showing its goodbye.
    var s = history.state && history.state.molaroo ? history.state : { depth: 0 };
    armed = false;
    history.go(-(s.depth + 1));
  };
})();

// Where the canvas is on the page, in CSS pixels.
function molarooCanvasOrigin() {
  var r = Module.canvas.getBoundingClientRect();
  return [r.left + window.scrollX, r.top + window.scrollY];
}
function molarooOnPage(p) {
  if (!p) return null;
  var o = molarooCanvasOrigin();
  return [p[0] + o[0], p[1] + o[1]];
}

// The later screens' data (rest.data, mounted into /assets by rest.js) is fetched once the game runs,
// so the first download holds only what the loading and home screens need. The data is fetched here
// (again after a failure, the game waiting behind its loading screen meanwhile) and handed to rest.js,
// which then mounts it in one go as it runs.
(function () {
  var ready = false, started = false, tries = 0;
  Module.molarooRestReady = function () { return ready; };
  Module.molarooLoadRest = function () {
    if (started) return;
    started = true;
    (function get() {
      function retry(why) {
        console.warn("molaroo: the later screens' data did not arrive (" + why + "); trying again");
        setTimeout(get, Math.min(30000, 1000 * ++tries));
      }
      fetch("rest.data").then(function (r) {
        if (!r.ok) throw new Error("HTTP " + r.status);
        return r.arrayBuffer();
      }).then(function (data) {
        Module.getPreloadedPackage = function (name) { return /(^|\/)rest\.data$/.test(name) ? data : null; };
        var script = document.createElement("script");
        script.src = "rest.js";
        script.onload = function () {
          ready = true;
          window.molaroo.restMs = performance.now();
          if (Module.onRestReady) Module.onRestReady();
        };
        script.onerror = function () { script.remove(); retry("rest.js"); };
        document.body.appendChild(script);
      }).catch(function (e) { retry(e); });
    })();
  };
})();

window.molaroo = {
  // performance.now() when each scene id was first asked for.
  sceneTimes: {},
  ended: false,
  scene: function () { return Module.calledRun ? Module._molaroo_scene() : 0; },
  state: function () {
    var text = Module.calledRun ? UTF8ToString(Module._molaroo_state()) : "";
    return text ? JSON.parse(text) : null;
  },
  // The centre of the top-most visible node of that name, [x, y] in CSS pixels from the page's
  // top-left corner (where a tap goes), or null.
  node: function (name) { return molarooOnPage(this.nodeOnCanvas(name)); },
  // The same from the canvas's top-left corner.
  nodeOnCanvas: function (name) {
    if (!Module.calledRun) return null;
    var text = ccall("molaroo_node", "string", ["string"], [name]);
    return text ? JSON.parse(text) : null;
  },
  // A point in the game's design units (as state() gives them) in CSS pixels on the page.
  toCss: function (x, y) { return molarooOnPage(this.toCanvas(x, y)); },
  // The same from the canvas's top-left corner.
  toCanvas: function (x, y) {
    if (!Module.calledRun) return null;
    var text = ccall("molaroo_to_css", "string", ["number", "number"], [x, y]);
    return text ? JSON.parse(text) : null;
  },
  // For drivers: N fixed steps of 1/60 s per repaint (as the headless runner steps), 0 for real time.
  setPace: function (n) { if (Module.calledRun) Module._molaroo_set_pace(n); },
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
  Module.molarooLoadRest();
  if (!(id in window.molaroo.sceneTimes)) window.molaroo.sceneTimes[id] = performance.now();
  if (!Module.molarooShown) {
    Module.molarooShown = true;
    if (Module.onFirstScene) Module.onFirstScene();
  }
};
Module.onBootFailed = function (why) {
  var el = document.getElementById("status");
  if (!el) return;
  Module.failed = true;
  var loading = document.getElementById("loading");
  if (loading) loading.style.display = "none";
  el.style.display = "flex";
  el.textContent = /window|surface/.test(why) ? "This browser cannot show Molaroo (it needs WebGL)."
                                              : "Molaroo could not start: " + why;
};
Module.onEnded = function () {
  window.molaroo.ended = true;
  var el = document.getElementById("ended");
  if (el) el.style.display = "flex";
  if (!Module.molarooQuitting) return;
  // A yes to the quit question leaves the page once the settings are in IndexedDB (or after 2 s).
  var until = performance.now() + 2000;
  (function leave() {
    if (Module.molarooSyncing() && performance.now() < until) setTimeout(leave, 50);
    else Module.molarooLeave();
  })();
};

// Motion: where the browser reports it, shaking the phone is a real shake. Some browsers ask the user
// first and only from a gesture, so the first touch or click asks. Until a sample with values has
// come the game offers a child the other ways to shake (dragging the phone, tapping it).
(function () {
  var seen = false;
  Module.molarooHasMotion = function () { return seen; };
  window.addEventListener("devicemotion", function (e) {
    var a = e.accelerationIncludingGravity;
    if (!a || typeof a.x !== "number" || typeof a.y !== "number" || typeof a.z !== "number") return;
    seen = true;
    // Browsers give m/s² with y up the screen; the game reads g with the phone sensor's sign.
    if (Module.calledRun && Module._molaroo_motion) Module._molaroo_motion(-a.x / 9.81, -a.y / 9.81, -a.z / 9.81);
  });
  var Motion = window.DeviceMotionEvent;
  if (!Motion || typeof Motion.requestPermission !== "function") return;
  function ask() {
    window.removeEventListener("touchend", ask, true);
    window.removeEventListener("click", ask, true);
    Motion.requestPermission().catch(function () {});
  }
  window.addEventListener("touchend", ask, true);
  window.addEventListener("click", ask, true);
})();
