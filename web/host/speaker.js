// @ts-check
// The game's one sound channel in Web Audio: a new clip cuts off the one playing; muting silences
// the channel without stopping it. Browsers start audio only after the player has touched the
// page, so the audio context is made (or resumed) on the first touch, click or key; it is
// suspended while the page is hidden and resumed when it shows again. A browser that cannot make
// one (no audio context, or one that refuses to start) gets silent play, said once.
// Starts an audio context's resume or suspend: older engines give no promise back, and a refusal
// leaves the sound as it was.
/** @param {() => Promise<void> | undefined} change */
function quietly(change) {
  try {
    change()?.catch(() => {});
  } catch {
    // As a refusal.
  }
}

export class Speaker {
  constructor() {
    this.unavailable = false;
    /** @type {Map<number, { samples: Int16Array, sampleRate: number }>} */
    this.clips = new Map();
    /** @type {Map<number, AudioBuffer>} */
    this.buffers = new Map();
    /** @type {AudioContext | null} */
    this.context = null;
    /** @type {GainNode | null} */
    this.gain = null;
    /** @type {AudioBufferSourceNode | null} */
    this.source = null;
    this.muted = false;
    this.plays = 0;
    document.addEventListener('visibilitychange', () => {
      if (!this.context) return;
      if (document.visibilityState === 'hidden') quietly(() => this.context?.suspend());
      else quietly(() => this.context?.resume());
    });
  }

  unlock() {
    if (this.unavailable) return;
    if (!this.context) {
      try {
        // Older Safari names it only with its prefix.
        const Context = globalThis.AudioContext ?? /** @type {any} */ (globalThis).webkitAudioContext;
        if (typeof Context !== 'function') throw new Error('this browser has no Web Audio');
        /** @type {AudioContext} */
        const context = new Context();
        const gain = context.createGain();
        gain.gain.value = this.muted ? 0 : 1;
        gain.connect(context.destination);
        this.gain = gain;
        this.context = context;
      } catch (error) {
        this.unavailable = true;
        this.gain = null;
        console.warn(`twofold: sound cannot start (${error instanceof Error ? error.message : String(error)}); the game plays silently`);
        return;
      }
    }
    // iOS leaves a context "interrupted" after a call or another app's sound.
    const resting = this.context.state === 'suspended' || this.context.state === 'interrupted';
    if (resting && document.visibilityState === 'visible') quietly(() => this.context?.resume());
  }

  /**
   * @param {number} id
   * @param {Int16Array} samples
   * @param {number} sampleRate
   */
  keep(id, samples, sampleRate) {
    this.clips.set(id, { samples, sampleRate });
  }

  /**
   * @param {AudioContext} context
   * @param {number} id
   */
  buffer(context, id) {
    let buffer = this.buffers.get(id);
    const clip = this.clips.get(id);
    if (buffer === undefined && clip) {
      buffer = context.createBuffer(1, Math.max(1, clip.samples.length), clip.sampleRate);
      const channel = buffer.getChannelData(0);
      for (let i = 0; i < clip.samples.length; i += 1) channel[i] = clip.samples[i] / 32768;
      this.buffers.set(id, buffer);
    }
    return buffer;
  }

  /**
   * @param {number} id
   * @param {boolean} muted
   */
  play(id, muted) {
    this.mute(muted);
    // Before the first touch there is no sound to play into.
    const { context, gain } = this;
    if (!context || !gain) return;
    const buffer = this.buffer(context, id);
    if (!buffer) return;
    if (this.source) this.source.stop();
    const source = context.createBufferSource();
    source.buffer = buffer;
    source.connect(gain);
    source.start();
    this.source = source;
    this.plays += 1;
  }

  /** @param {boolean} muted */
  mute(muted) {
    this.muted = muted;
    if (this.gain) this.gain.gain.value = muted ? 0 : 1;
  }
}
