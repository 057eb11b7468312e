// Typed or linked text as a message quotes it: in double quotes, cut short with an ellipsis at 40 characters
// and never between the two halves of a character, so that a message stays short whatever was typed.
'use strict';
const quote = (() => {
  const quoted = 40; // characters of a text a message quotes at the most
  return (text) => {
    if (text.length <= quoted) return `"${text}"`;
    const cut = /[\uD800-\uDBFF]/.test(text[quoted - 2]) ? quoted - 2 : quoted - 1;
    return `"${text.slice(0, cut)}\u2026"`;
  };
})();
