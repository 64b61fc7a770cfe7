export function App() {
  return <div className="p-4 text-lg">Vorpin</div>;
}
