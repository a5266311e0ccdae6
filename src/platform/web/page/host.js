// The page's half of the web host: it starts the game module with a command line built from
// the page address, and offers the game the host's page elements (toasts, ad overlays) above
// the canvas. The game reaches it as window.brickshotHost.
"use strict";

(function () {
  // The module is asked for and compiled as its bytes arrive, while brickshot.js (which would
  // only ask for it once it has run) is still on its way; the document preloads both.
  const wasmFile = "brickshot.wasm";
  const compiling = WebAssembly.compileStreaming(fetch(wasmFile, { credentials: "same-origin" })).catch((e) => {
    // A host that serves the module with another type than application/wasm cannot stream it.
    console.warn("brickshot: compiling the module from its bytes instead (" + e + ")");
    return fetch(wasmFile, { credentials: "same-origin" })
      .then((r) => (r.ok ? r.arrayBuffer() : Promise.reject(new Error(wasmFile + ": " + r.status))))
      .then((bytes) => WebAssembly.compile(bytes));
  });

  const status = document.getElementById("status");
  const hostLayer = document.getElementById("host");
  const canvas = document.getElementById("canvas");

  // Launch options come from the query. A malformed pair is reported and skipped: the game
  // still starts.
  function queryPairs(search) {
    const pairs = [];
    for (const part of search.replace(/^\?/, "").split("&")) {
      if (!part) continue;
      const at = part.indexOf("=");
      const rawKey = at < 0 ? part : part.slice(0, at);
      const rawValue = at < 0 ? "" : part.slice(at + 1);
      try {
        const key = decodeURIComponent(rawKey.replace(/\+/g, " "));
        const value = decodeURIComponent(rawValue.replace(/\+/g, " "));
        if (key) pairs.push([key, value]);
      } catch (e) {
        console.warn("brickshot: ignoring a malformed launch option in the page address: " + part);
      }
    }
    return pairs;
  }

  // The game's own options by their names (?speed=4 is --speed 4), every other pair a launch
  // option. The game checks the values, and runs without one it cannot take, saying so.
  const gameOptions = ["ads", "speed", "lang", "seed", "daily"];
  function commandLine(pairs) {
    const args = [];
    for (const [key, value] of pairs) {
      if (gameOptions.includes(key)) args.push("--" + key, value);
      else args.push("--query", key + "=" + value);
    }
    return args;
  }

  // The page's language: ?lang= when given, else the browser's first Chinese or English
  // choice (the game picks its own the same way); its words come from the game's tables.
  function pageLanguage(pairs) {
    for (const [key, value] of pairs) if (key === "lang" && /^[a-z]{2,8}$/.test(value)) return value;
    for (const tag of navigator.languages || [navigator.language || ""]) {
      const lang = String(tag).toLowerCase().split(/[-_]/)[0];
      if (lang === "zh" || lang === "en") return lang;
    }
    return "en";
  }
  let texts = {};
  let failure = null;
  const text = (key) => texts[key] || "";
  function showStatus() {
    if (failure !== null) status.textContent = text("page.failed").replace("{error}", failure) || failure;
    else if (!ready) status.textContent = text("page.loading");
    const other = document.getElementById("other-tab");
    if (other) {
      other.querySelector("p").textContent = text("page.otherTab");
      other.querySelector("button").textContent = text("page.playHere");
    }
  }
  const language = pageLanguage(queryPairs(window.location.search));
  document.documentElement.lang = language;
  fetch("strings/" + language + ".json")
    .then((r) => (r.ok ? r.json() : Promise.reject(new Error(String(r.status)))))
    .then((table) => {
      // The game's own texts (setTexts) win over the file's once it runs.
      texts = Object.assign({}, table.strings || {}, texts);
      showStatus();
      setTitle();
    })
    .catch((e) => console.warn("brickshot: the page's string table could not be read (" + e + ")"));

  let ready = false;

  // One tab of the browser plays at a time. The game's store is one local-storage item that a
  // tab reads as it starts and then writes whole, so two tabs playing would each write their
  // own copy over the other's saves. The tab holding the lock runs the game; another says so
  // and starts by itself once the lock is free (that tab closed), or at once when the player
  // asks for it ("Play here"), which takes the lock from the playing tab: that one stops and
  // reloads, to wait in turn. A browser without Web Locks plays in every tab, and the store then
  // refuses to write over what another tab wrote (storeChanged).
  const storeLock = "brickshot/store";
  let mayPlay;
  const playing = new Promise((resolve) => { mayPlay = resolve; });
  // The request waiting in the lock's queue, given up when the player takes the game over.
  let queued = null;
  // Held until the page goes, or until another tab takes the lock.
  function play() {
    document.getElementById("other-tab")?.remove();
    mayPlay();
    return new Promise(() => {});
  }
  // Another tab plays now: stop at once, so nothing more is written, and come back waiting.
  function stopForOtherTab() {
    if (typeof Module.pauseMainLoop === "function") Module.pauseMainLoop();
    window.location.reload();
  }
  function requestLock(options) {
    let granted = false;
    navigator.locks.request(storeLock, options, (lock) => {
      if (!lock) return waitForLock();
      granted = true;
      return play();
    }).catch((e) => {
      // Only a lock this tab held and lost stops the game; a request given up is no news.
      if (granted) stopForOtherTab();
      else if (e.name !== "AbortError") console.warn("brickshot: cannot ask for the game's lock (" + e + ")");
    });
  }
  function waitForLock() {
    const el = document.createElement("div");
    el.id = "other-tab";
    el.style.cssText = "position:absolute;inset:0;display:flex;flex-direction:column;align-items:center;" +
      "justify-content:center;gap:20px;padding:0 12%;background:#10131c;color:#e8ecf4;font:18px sans-serif;" +
      "text-align:center";
    const button = document.createElement("button");
    button.style.cssText = "min-width:140px;height:44px;border:0;border-radius:22px;font:17px sans-serif;" +
      "color:#fff;background:#3546c8";
    button.addEventListener("click", () => {
      button.disabled = true;
      queued.abort();
      requestLock({ steal: true });
    });
    el.append(document.createElement("p"), button);
    document.getElementById("frame").appendChild(el);
    showStatus();
    queued = new AbortController();
    requestLock({ signal: queued.signal });
  }
  if (navigator.locks) {
    requestLock({ ifAvailable: true });
  } else {
    console.warn("brickshot: this browser has no Web Locks, so the page cannot keep a second tab from playing");
    mayPlay();
  }

  let toastTimer = null;
  // Where the host puts the foot of its toasts: logical pixels from the top of the 540 x 960
  // screen, in the band the game's screen leaves free.
  let toastBottom = 876;
  const pct = (v, total) => (100 * v / total) + "%";
  function placeToast(el) {
    el.style.bottom = pct(960 - toastBottom, 960);
  }
  // The text as nodes, with a break allowed after every path separator: a file path wraps
  // between its folders, not inside a name (spaces and Chinese characters break by themselves).
  function toastNodes(el, text) {
    el.textContent = "";
    text.split("/").forEach((part, i, parts) => {
      el.appendChild(document.createTextNode(part + (i < parts.length - 1 ? "/" : "")));
      if (i < parts.length - 1) el.appendChild(document.createElement("wbr"));
    });
  }
  // The card's caption set as the drawn card sets it: the largest size up to `largest` at which
  // it fits `width` x `height`, on one line or on two broken at a space or between Chinese
  // characters, never below `smallest`.
  const captionLineSpacing = 1.15;
  function fitCaption(el, text, largest, smallest, width, height) {
    const measure = document.createElement("canvas").getContext("2d");
    measure.font = "bold 100px " + getComputedStyle(el).fontFamily;
    const wide = (line) => measure.measureText(line).width / 100;
    const wideChar = (c) => c.codePointAt(0) >= 0x2e80;
    const candidates = [[text]];
    const chars = [...text];
    for (let i = 1; i < chars.length; ++i) {
      if (!/[，。！？、：；）」』》]/.test(chars[i]) && (chars[i - 1] === " " || wideChar(chars[i - 1]) || wideChar(chars[i])))
        candidates.push([chars.slice(0, i).join("").trimEnd(), chars.slice(i).join("").trim()]);
    }
    let best = null;
    for (const lines of candidates) {
      const widest = Math.max(...lines.map(wide));
      const size = Math.max(smallest, Math.min(largest, widest > 0 ? width / widest : largest,
                                               height / (captionLineSpacing * lines.length)));
      if (!best || size > best.size) best = { lines, size };
    }
    el.textContent = "";
    for (const line of best.lines) {
      const span = document.createElement("span");
      span.textContent = line;
      el.appendChild(span);
    }
    // The browser's own widths decide at last.
    let size = best.size;
    el.style.fontSize = size + "px";
    while (size > smallest && [...el.children].some((span) => span.offsetWidth > width)) {
      size = Math.max(smallest, size - 0.25);
      el.style.fontSize = size + "px";
    }
  }

  // The page's title follows the language the game shows.
  function setTitle() {
    if (texts["game.title"]) document.title = texts["game.title"];
  }

  window.brickshotHost = {
    // A short message near the bottom that fades after `seconds` (the host's toastSeconds).
    toast(text, seconds) {
      let el = document.getElementById("host-toast");
      if (!el) {
        el = document.createElement("div");
        el.id = "host-toast";
        el.style.cssText = "position:absolute;left:50%;transform:translateX(-50%);" +
          "max-width:80%;padding:10px 16px;border-radius:18px;background:rgba(20,20,28,.85);" +
          "color:#fff;font:16px sans-serif;text-align:center;transition:opacity .4s;pointer-events:none;" +
          "overflow-wrap:break-word;line-break:strict";
        hostLayer.appendChild(el);
      }
      toastNodes(el, text);
      placeToast(el);
      el.style.opacity = "1";
      clearTimeout(toastTimer);
      toastTimer = setTimeout(() => { el.style.opacity = "0"; }, 1000 * (Number(seconds) > 0 ? Number(seconds) : 2));
    },
    // The ad or sheet in front: kind 0 a rewarded video, 1 an interstitial, 2 the sidebar,
    // -1 none; `seconds` left on its countdown; whether its close button takes a click.
    overlay(kind, seconds, closable) {
      let el = document.getElementById("host-overlay");
      if (kind < 0) {
        if (el) el.remove();
        return;
      }
      if (!el || Number(el.dataset.kind) !== kind) {
        if (el) el.remove();
        el = document.createElement("div");
        el.id = "host-overlay";
        el.dataset.kind = String(kind);
        const dim = kind === 1 ? "rgba(8,10,20,.72)" : "#0a0b12";
        el.style.cssText = "position:absolute;inset:0;display:flex;flex-direction:column;align-items:center;" +
          "justify-content:center;gap:18px;color:#fff;font:18px sans-serif;background:" + dim;
        const label = document.createElement("div");
        label.textContent = text("host.ad");
        label.style.cssText = "position:absolute;left:14px;top:12px;font-size:14px;opacity:.7";
        const body = document.createElement("div");
        body.className = "host-body";
        body.style.cssText = "padding:26px 34px;border-radius:16px;text-align:center;" +
          (kind === 1 ? "background:#fff4e0;color:#3a2a10" : "background:linear-gradient(90deg,#3546c8,#5a6cf0)");
        body.textContent = kind === 0 ? text("host.videoTitle")
          : kind === 1 ? text("host.panelGame") + " · " + text("host.tryNow") : text("host.sidebar");
        const status = document.createElement("div");
        status.className = "host-status";
        const close = document.createElement("button");
        close.className = "host-close";
        close.style.cssText = "position:absolute;right:12px;top:10px;min-width:64px;height:34px;border:0;" +
          "border-radius:17px;font:15px sans-serif;color:#fff;background:#555a66";
        close.addEventListener("click", () => Module.ccall("brickshot_host_close", null, [], []));
        el.append(label, body, status, close);
        hostLayer.appendChild(el);
      }
      el.querySelector(".host-status").textContent =
        kind === 0 ? (seconds > 0 ? text("host.rewardIn").replace("{seconds}", seconds) : text("host.rewardEarned")) : "";
      const close = el.querySelector(".host-close");
      close.textContent = kind === 1 && !closable ? String(seconds) : text("host.close");
      close.disabled = !closable;
      close.style.opacity = closable ? "1" : ".6";
    },
    // Where the toasts' foot goes now (logical pixels from the top).
    placeToasts(bottom) {
      toastBottom = Number(bottom) > 0 ? Number(bottom) : 876;
      const el = document.getElementById("host-toast");
      if (el) placeToast(el);
    },
    // The host's compact card of recommended games, or null: the card, its icons, caption and
    // close mark in the game's logical pixels (540 x 960, origin top-left), as the host lays
    // them out for the drawn card too.
    panel(card) {
      let el = document.getElementById("host-panel");
      if (el) el.remove();
      if (!card) return;
      const place = (node, r, within) => {
        node.style.position = "absolute";
        node.style.left = pct(r.x - within.x, within === screen ? 540 : card.card.width);
        node.style.top = pct(r.y - within.y, within === screen ? 960 : card.card.height);
        node.style.width = pct(r.width, within === screen ? 540 : card.card.width);
        node.style.height = pct(r.height, within === screen ? 960 : card.card.height);
      };
      const screen = { x: 0, y: 0 };
      el = document.createElement("div");
      el.id = "host-panel";
      el.style.cssText = "background:rgba(255,255,255,.95);box-shadow:2px 3px 0 rgba(0,0,0,.3);" +
        "font-family:sans-serif;color:#333;overflow:visible";
      place(el, card.card, screen);
      // Each game an icon where the host laid it out, a glyph in white on its colour; a click
      // on it is the host's to answer.
      card.tiles.forEach((tile, index) => {
        const t = document.createElement("div");
        place(t, tile.rect, card.card);
        t.className = "host-panel-tile";
        t.title = tile.name;
        t.textContent = tile.glyph;
        t.style.cssText += ";display:flex;align-items:center;justify-content:center;color:#fff;font-weight:bold;" +
          "cursor:pointer;background:" + tile.color;
        t.addEventListener("click", () => Module.ccall("brickshot_host_open_game", null, ["number"], [index]));
        el.appendChild(t);
      });
      const caption = document.createElement("div");
      place(caption, card.caption, card.card);
      caption.className = "host-panel-caption";
      caption.style.cssText += ";display:flex;flex-direction:column;align-items:center;justify-content:center;" +
        "font-weight:bold;line-height:" + captionLineSpacing + ";white-space:nowrap";
      const close = document.createElement("button");
      place(close, card.closeMark, card.card);
      close.className = "host-panel-close";
      close.textContent = "×";
      close.style.cssText += ";border:0;padding:0;color:#fff;background:rgba(64,64,77,.85);font:12px sans-serif";
      close.addEventListener("click", () => Module.ccall("brickshot_host_close_panel", null, [], []));
      el.append(caption, close);
      hostLayer.appendChild(el);
      // Sizes as the drawn card has them, in the page's pixels: the glyphs, and the caption on
      // one line or two, whichever is larger, never across the card's edge.
      const scale = el.clientWidth / card.card.width;
      for (const t of el.querySelectorAll(".host-panel-tile")) t.style.fontSize = (t.clientWidth * 0.55) + "px";
      fitCaption(caption, card.text, 12 * scale, 6 * scale, caption.clientWidth - 4 * scale, caption.clientHeight - 2 * scale);
    },
    // The game's texts in the language it shows, as a JSON object of key to text; sent at the
    // start and again whenever the player changes the language.
    setTexts(json, languageCode) {
      try {
        texts = Object.assign(texts, JSON.parse(json));
        if (languageCode) document.documentElement.lang = languageCode;
        setTitle();
      } catch (e) {
        console.warn("brickshot: ignoring texts that are no JSON (" + e + ")");
      }
    },
    // The game stopped on broken data or an error: say so over the canvas.
    fatal(text) {
      failure = String(text);
      showStatus();
      status.style.display = "flex";
    },
    // The store's item was written by another tab since this one read it: this tab's copy is
    // older, so it stops and starts again from what the item holds.
    storeChanged() {
      stopForOtherTab();
    },
    // The game state with the fields of the desktop program's --dump; null until it runs.
    state() {
      if (!ready) return null;
      return JSON.parse(Module.ccall("brickshot_state", "string", [], []));
    },
    // Where the UI element at `path` is, in the game's logical pixels (origin top-left).
    elementRect(path) {
      if (!ready) return null;
      return JSON.parse(Module.ccall("brickshot_element_rect", "string", ["string"], [path]));
    },
    // Engine time of the last `count` frames in milliseconds.
    frameCosts(count) {
      if (!ready) return [];
      return JSON.parse(Module.ccall("brickshot_frame_stats", "string", ["number"], [count]));
    },
    // Fills the running game's board for the page benchmark, its volley at `speed` game steps a
    // frame; true when it could.
    fullBoard(balls, speed = 1) {
      return ready && Module.ccall("brickshot_full_board", "number", ["number", "number"], [balls, speed]) === 1;
    },
  };

  // Once the game runs, every file of the page has been loaded: the service worker then keeps
  // them for starts without the network, at the price of a revalidation each.
  function keepForOffline() {
    if (!("serviceWorker" in navigator)) return;
    navigator.serviceWorker.register("sw.js").catch((e) => {
      console.warn("brickshot: the page cannot be kept for offline play (" + e + ")");
    });
  }

  window.Module = {
    canvas: canvas,
    arguments: commandLine(queryPairs(window.location.search)),
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    instantiateWasm(imports, receive) {
      // The game starts, and reads the store, only in the tab that plays.
      Promise.all([compiling, playing])
        .then(([module]) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
        .catch((e) => window.brickshotHost.fatal(String(e)));
      return {};
    },
    // main() and the first frame run right after this, in the same task: the service worker,
    // which fetches every file of the page again, starts after them.
    onRuntimeInitialized: () => { ready = true; status.style.display = "none"; canvas.focus(); setTimeout(keepForOffline, 0); },
    onAbort: (what) => window.brickshotHost.fatal(String(what)),
  };
})();
