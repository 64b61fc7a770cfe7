// Subscriptions whose registration completes later (shell listeners resolve
// to their remove function), undone safely whenever the owner goes away.

export type Unsubscribe = () => void;

/**
 * Starts a registration and returns the function that undoes it. Undone
 * before the registration has completed, the subscription is removed as
 * soon as it arrives. A failed registration goes to `onError`.
 */
export function subscribeLater(
  register: () => Promise<Unsubscribe>,
  onError: (error: unknown) => void = () => undefined,
): Unsubscribe {
  let removed = false;
  let remove: Unsubscribe | undefined;
  Promise.resolve()
    .then(register)
    .then(
      (unsubscribe) => {
        if (removed) unsubscribe();
        else remove = unsubscribe;
      },
      onError,
    );
  return () => {
    if (removed) return;
    removed = true;
    remove?.();
  };
}
