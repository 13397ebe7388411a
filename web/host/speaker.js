// The game's one sound channel in Web Audio: a new clip cuts off the one playing; muting silences
// the channel without stopping it. Browsers start audio only after the player has touched the
// page, so the audio context is made (or resumed) on the first touch, click or key; it is
// suspended while the page is hidden and resumed when it shows again. A browser that cannot make
// one (no audio context, or one that refuses to start) gets silent play, said once.
export class Speaker {
  constructor() {
    this.unavailable = false;
    this.clips = new Map();
    this.buffers = new Map();
    this.context = null;
    this.gain = null;
    this.source = null;
    this.muted = false;
    this.plays = 0;
    document.addEventListener('visibilitychange', () => {
      if (!this.context) return;
      if (document.visibilityState === 'hidden') this.context.suspend().catch(() => {});
      else this.context.resume().catch(() => {});
    });
  }

  unlock() {
    if (this.unavailable) return;
    if (!this.context) {
      try {
        // Older Safari names it only with its prefix.
        const Context = globalThis.AudioContext ?? globalThis.webkitAudioContext;
        if (typeof Context !== 'function') throw new Error('this browser has no Web Audio');
        const context = new Context();
        this.gain = context.createGain();
        this.gain.gain.value = this.muted ? 0 : 1;
        this.gain.connect(context.destination);
        this.context = context;
      } catch (error) {
        this.unavailable = true;
        this.gain = null;
        console.warn(`twofold: sound cannot start (${error.message}); the game plays silently`);
        return;
      }
    }
    // iOS leaves a context "interrupted" after a call or another app's sound.
    const resting = this.context.state === 'suspended' || this.context.state === 'interrupted';
    if (resting && document.visibilityState === 'visible') this.context.resume().catch(() => {});
  }

  keep(id, samples, sampleRate) {
    this.clips.set(id, { samples, sampleRate });
  }

  buffer(id) {
    let buffer = this.buffers.get(id);
    const clip = this.clips.get(id);
    if (buffer === undefined && clip) {
      buffer = this.context.createBuffer(1, Math.max(1, clip.samples.length), clip.sampleRate);
      const channel = buffer.getChannelData(0);
      for (let i = 0; i < clip.samples.length; i += 1) channel[i] = clip.samples[i] / 32768;
      this.buffers.set(id, buffer);
    }
    return buffer;
  }

  play(id, muted) {
    this.mute(muted);
    // Before the first touch there is no sound to play into.
    if (!this.context) return;
    const buffer = this.buffer(id);
    if (!buffer) return;
    if (this.source) this.source.stop();
    this.source = this.context.createBufferSource();
    this.source.buffer = buffer;
    this.source.connect(this.gain);
    this.source.start();
    this.plays += 1;
  }

  mute(muted) {
    this.muted = muted;
    if (this.gain) this.gain.gain.value = muted ? 0 : 1;
  }
}
