// Frame measurement shared by the frame-rate pages. A page builds its scene, then hands
// benchRun() a step function that moves and draws one frame for a requestAnimationFrame time.
// Frames are counted over `seconds` after `warmup` seconds (both from the page's query, in
// seconds), and the result goes to the benchmark's server as GET /report?... : fps, the 95th
// percentile of the time between frames, and the size the page really had. GET /mark says when
// the counting starts.
"use strict";

const bench = (() => {
  const query = new URLSearchParams(location.search);
  const number = (name, fallback) => {
    const value = Number(query.get(name));
    return Number.isFinite(value) && value > 0 ? value : fallback;
  };
  const warmupMs = number("warmup", 3) * 1000;
  const measureMs = number("seconds", 10) * 1000;
  let reported = false;

  function report(fields) {
    if (reported) return;
    reported = true;
    const q = new URLSearchParams(fields);
    q.set("page", document.documentElement.dataset.page || location.pathname);
    q.set("w", innerWidth);
    q.set("h", innerHeight);
    q.set("dpr", devicePixelRatio);
    // An image request needs nothing of the page's origin policy and works in every engine.
    new Image().src = "/report?" + q.toString();
  }

  addEventListener("error", (e) => report({ error: String(e.message || e) }));

  // Sorted ascending; the value at or below which `share` of them lie (nearest rank).
  function percentile(sorted, share) {
    if (sorted.length === 0) return NaN;
    return sorted[Math.min(sorted.length - 1, Math.ceil(share * sorted.length) - 1)];
  }

  function run(step, info) {
    let start = null;
    const stamps = [];
    function frame(t) {
      if (start === null) start = t;
      step(t);
      if (t - start >= warmupMs) {
        // The server notes when counting starts, to tell the CPU time the counted frames took.
        if (stamps.length === 0) new Image().src = "/mark";
        stamps.push(t);
      }
      if (stamps.length > 1 && t - stamps[0] >= measureMs) {
        const gaps = [];
        for (let i = 1; i < stamps.length; ++i) gaps.push(stamps[i] - stamps[i - 1]);
        gaps.sort((a, b) => a - b);
        const elapsed = stamps[stamps.length - 1] - stamps[0];
        report(Object.assign({
          fps: ((stamps.length - 1) * 1000 / elapsed).toFixed(2),
          p95: percentile(gaps, 0.95).toFixed(2),
          max: gaps[gaps.length - 1].toFixed(2),
          frames: stamps.length - 1,
        }, info || {}));
        return;
      }
      requestAnimationFrame(frame);
    }
    requestAnimationFrame(frame);
  }

  // A fixed pseudo-random sequence, so that every contender moves the same scene.
  function random(seed) {
    let s = seed >>> 0;
    return () => {
      s = (Math.imul(s, 1664525) + 1013904223) >>> 0;
      return s / 4294967296;
    };
  }

  // Sprites bouncing inside width x height: positions and velocities (px/s) in flat arrays.
  function sprites(count, width, height, size) {
    const next = random(12345);
    const x = new Float32Array(count), y = new Float32Array(count);
    const vx = new Float32Array(count), vy = new Float32Array(count);
    const frame = new Uint8Array(count);
    for (let i = 0; i < count; ++i) {
      x[i] = next() * (width - size);
      y[i] = next() * (height - size);
      const speed = 60 + next() * 180, angle = next() * 2 * Math.PI;
      vx[i] = Math.cos(angle) * speed;
      vy[i] = Math.sin(angle) * speed;
      frame[i] = (next() * 4) | 0;
    }
    let last = null;
    return {
      count, x, y, frame,
      move(t) {
        const dt = last === null ? 0 : Math.min(0.1, (t - last) / 1000);
        last = t;
        const right = width - size, bottom = height - size;
        for (let i = 0; i < count; ++i) {
          let nx = x[i] + vx[i] * dt, ny = y[i] + vy[i] * dt;
          if (nx < 0 || nx > right) { vx[i] = -vx[i]; nx = Math.max(0, Math.min(right, nx)); }
          if (ny < 0 || ny > bottom) { vy[i] = -vy[i]; ny = Math.max(0, Math.min(bottom, ny)); }
          x[i] = nx;
          y[i] = ny;
        }
      },
    };
  }

  // A sprite sheet of four 64 x 64 frames with soft, partly transparent edges, drawn once.
  function spriteSheet() {
    const sheet = document.createElement("canvas");
    sheet.width = 256;
    sheet.height = 64;
    const g = sheet.getContext("2d");
    const hues = [12, 48, 200, 280];
    hues.forEach((hue, i) => {
      const cx = i * 64 + 32;
      const fill = g.createRadialGradient(cx - 8, 24, 4, cx, 32, 30);
      fill.addColorStop(0, `hsla(${hue}, 90%, 80%, 1)`);
      fill.addColorStop(0.7, `hsla(${hue}, 80%, 45%, 0.95)`);
      fill.addColorStop(1, `hsla(${hue}, 80%, 30%, 0)`);
      g.fillStyle = fill;
      g.beginPath();
      g.arc(cx, 32, 30, 0, 2 * Math.PI);
      g.fill();
      g.strokeStyle = "rgba(255, 255, 255, 0.7)";
      g.lineWidth = 3;
      g.strokeRect(i * 64 + 14, 14, 36, 36);
    });
    return sheet;
  }

  // The sprite sheet as a decoded image, as a game loads its sprite sheets.
  function spriteImage() {
    const image = new Image();
    image.src = spriteSheet().toDataURL("image/png");
    return image.decode().then(() => image);
  }

  return { run, fail: (message) => report({ error: message }), sprites, spriteSheet, spriteImage };
})();
