// Real touches through the browser's input pipeline (CDP Input.dispatchTouchEvent), as a finger
// gives them: page script cannot make touches that produce Pointer Events.
export async function touchScreen(phone) {
  const cdp = await phone.context.newCDPSession(phone.page);
  const point = ({ x, y }, id) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 });
  const send = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map((p, id) => point(p, id)) });
  return {
    async tap(x, y) {
      await send('touchStart', [{ x, y }]);
      await send('touchEnd', []);
    },
    // A straight finger stroke from `from` to `to` in `steps` moves.
    async swipe(from, to, { steps = 8 } = {}) {
      await send('touchStart', [from]);
      for (let step = 1; step <= steps; step += 1) {
        const t = step / steps;
        await send('touchMove', [{ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t }]);
      }
      await send('touchEnd', []);
    },
    // Two fingers spreading apart around `center`, from `from` to `to` pixels apart.
    async pinch(center, from, to, { steps = 8 } = {}) {
      const fingers = (gap) => [
        { x: center.x - gap / 2, y: center.y },
        { x: center.x + gap / 2, y: center.y },
      ];
      await send('touchStart', fingers(from));
      for (let step = 1; step <= steps; step += 1) await send('touchMove', fingers(from + ((to - from) * step) / steps));
      await send('touchEnd', []);
    },
  };
}
