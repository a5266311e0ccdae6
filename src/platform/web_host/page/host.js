// The page's half of the web host: it starts the game module with a command line built from
// the page address, and offers the game the host's page elements (toasts, ad overlays) above
// the canvas. The game reaches it as window.brickshotHost.
"use strict";

(function () {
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

  function commandLine(pairs) {
    const args = [];
    for (const [key, value] of pairs) {
      if (key === "seed") {
        if (/^[0-9]{1,19}$/.test(value)) args.push("--seed", value);
        else console.warn("brickshot: ignoring seed \"" + value + "\" (expected digits)");
        continue;
      }
      args.push("--query", key + "=" + value);
    }
    return args;
  }

  let toastTimer = null;
  let ready = false;
  window.brickshotHost = {
    // A short message at the bottom that fades after about two seconds.
    toast(text) {
      let el = document.getElementById("host-toast");
      if (!el) {
        el = document.createElement("div");
        el.id = "host-toast";
        el.style.cssText = "position:absolute;left:50%;bottom:12%;transform:translateX(-50%);" +
          "max-width:80%;padding:10px 16px;border-radius:18px;background:rgba(20,20,28,.85);" +
          "color:#fff;font:16px sans-serif;text-align:center;transition:opacity .4s;pointer-events:none";
        hostLayer.appendChild(el);
      }
      el.textContent = text;
      el.style.opacity = "1";
      clearTimeout(toastTimer);
      toastTimer = setTimeout(() => { el.style.opacity = "0"; }, 2000);
    },
    // The game stopped on broken data or an error: say so over the canvas.
    fatal(text) {
      status.textContent = "brickshot 出错了: " + text;
      status.style.display = "flex";
    },
    // The game state with the fields of the desktop program's --dump; null until it runs.
    state() {
      if (!ready) return null;
      return JSON.parse(Module.ccall("brickshot_state", "string", [], []));
    },
    // Engine time of the last `count` frames in milliseconds.
    frameCosts(count) {
      if (!ready) return [];
      return JSON.parse(Module.ccall("brickshot_frame_stats", "string", ["number"], [count]));
    },
    // Fills the running game's board for the page benchmark; true when it could.
    fullBoard(balls) {
      return ready && Module.ccall("brickshot_full_board", "number", ["number"], [balls]) === 1;
    },
  };

  window.Module = {
    canvas: canvas,
    arguments: commandLine(queryPairs(window.location.search)),
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: (text) => { if (text) status.textContent = text; },
    onRuntimeInitialized: () => { ready = true; status.style.display = "none"; canvas.focus(); },
    onAbort: (what) => window.brickshotHost.fatal(String(what)),
  };
})();
