// Contrast as WCAG 2 defines it, of colours as a browser computes them,
// for the page's tests of legibility. The pages give their computed
// colours; the ratios are worked out here, once for every test.

// [r, g, b, alpha] of a computed colour, r, g and b in 0 to 255:
// rgb(r, g, b[, a]) or rgba(…), or color(srgb r g b[ / a]) in 0 to 1, as a
// mixed colour is given.
export function channels(colour) {
    const numbers = colour.match(/[\d.]+/g)?.map(Number);
    if (numbers === undefined || numbers.length < 3 || numbers.some(Number.isNaN))
        throw new Error(`not a colour the tests read: ${colour}`);
    const rgb = numbers.slice(0, 3).map((value) => (colour.startsWith('color(srgb') ? value * 255 : value));
    return [...rgb, numbers[3] ?? 1];
}

// A colour's relative luminance, of [r, g, b] in 0 to 255.
function luminance(rgb) {
    return rgb.slice(0, 3)
        .map((c) => (c / 255 <= 0.03928 ? c / 255 / 12.92 : ((c / 255 + 0.055) / 1.055) ** 2.4))
        .reduce((sum, c, k) => sum + c * [0.2126, 0.7152, 0.0722][k], 0);
}

// The colour that `colour` makes drawn over `background` (opaque), as
// [r, g, b]: a translucent one counts as what it shows there.
export function drawnOver(colour, background) {
    const [r, g, b, alpha] = channels(colour);
    const under = channels(background);
    return [r, g, b].map((channel, k) => channel * alpha + under[k] * (1 - alpha));
}

// The contrast ratio of two colours, each a computed colour or [r, g, b].
export function contrastRatio(first, second) {
    const [a, b] = [first, second].map((colour) => luminance(typeof colour === 'string' ? channels(colour) : colour));
    return (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
}
