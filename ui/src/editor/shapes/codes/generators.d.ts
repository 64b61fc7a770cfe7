// Types of the parts of the code generators that the renderers call.
declare module "jsbarcode/bin/barcodes" {
  /** One part of an encoded barcode: its modules as "1" (bar) and "0" (space). */
  export interface EncodedPart {
    data: string;
  }
  export interface SymbologyEncoder {
    encode(): EncodedPart | EncodedPart[];
    valid(): boolean;
  }
  export type SymbologyTable = Record<string, new (data: string, options: object) => SymbologyEncoder>;
  const symbologies: SymbologyTable;
  export default symbologies;
}

declare module "qrcode-svg" {
  export interface QrCodeOptions {
    content: string;
    width?: number;
    height?: number;
    padding?: number;
    background?: string;
    color?: string;
    ecl?: string;
    join?: boolean;
    swap?: boolean;
    xmlDeclaration?: boolean;
  }
  export default class QRCode {
    constructor(options: QrCodeOptions);
    svg(): string;
  }
}
