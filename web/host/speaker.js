// @ts-check
// The game's one sound channel in Web Audio: a new clip cuts off the one playing; muting silences
// the channel without stopping it. Browsers start audio only after the player has touched the
// page, so the audio context is made (or resumed) on the first touch, click or key; it is
// suspended while the page is hidden and resumed when it shows again.
export class Speaker {
  constructor() {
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
      if (document.visibilityState === 'hidden') this.context.suspend();
      else this.context.resume();
    });
  }

  unlock() {
    if (!this.context) {
      this.context = new AudioContext();
      const gain = this.context.createGain();
      gain.gain.value = this.muted ? 0 : 1;
      gain.connect(this.context.destination);
      this.gain = gain;
    }
    if (this.context.state === 'suspended' && document.visibilityState === 'visible') this.context.resume();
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
